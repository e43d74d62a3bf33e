#include "commands/project_files.h"

#include "commands/command_error.h"

#include <suite/xml.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <QXmlStreamReader>

namespace {

QString lineOf(const QString& path, qint64 line)
{
    return path + u':' + QString::number(line);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        throw CommandError(path, "is a folder");
    if (!file.open(QIODevice::ReadOnly))
        throw CommandError(path, "cannot be read: " + file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        throw CommandError(path, "cannot be read: " + file.errorString());
    return bytes;
}

void checkText(const QString& path, const QByteArray& bytes)
{
    int number = 0;
    for (const QByteArray& line : bytes.split('\n')) {
        ++number;
        QTextCodec::ConverterState state;
        QTextCodec::codecForName("UTF-8")->toUnicode(line.constData(), line.size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0 || line.contains('\0'))
            throw CommandError(lineOf(path, number), "this is not UTF-8 text");
    }
}

// Answers how many modules the document holds.
int checkXml(const QString& path, QByteArray bytes)
{
    constexpr int kModuleDepth = 2;

    // Code may hold control characters, and a password any bytes. Both are stored as XML would not allow,
    // so only the structure is judged.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QXmlStreamReader xml(
        QString::fromLatin1(bytes.constData(), bytes.size())
            .replace(QRegularExpression(R"(&#x[01][0-9A-Fa-f];|[\x01-\x08\x0B\x0C\x0E-\x1F\x80-\xFF])"),
                     "x"));
    xml.setNamespaceProcessing(false);
    if (bytes.contains('\0'))
        throw CommandError(lineOf(path, bytes.left(bytes.indexOf('\0')).count('\n') + 1),
                           "this is not UTF-8 text");

    int depth = 0;
    int modules = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            --depth;
        else if (token == QXmlStreamReader::DTD)
            xml.raiseError("A document type is not supported.");
        else if (token == QXmlStreamReader::StartElement && ++depth > vrx::xml::kMaxDepth)
            xml.raiseError("Elements are nested too deeply.");
        else if (token == QXmlStreamReader::StartElement && depth == kModuleDepth)
            modules += xml.qualifiedName() == u"codemodule" || xml.qualifiedName() == u"dlgmodule";
    }
    if (xml.hasError())
        throw CommandError(lineOf(path, xml.lineNumber()), "malformed XML: " + xml.errorString());
    return modules;
}

// Hears whether the library gave a module of the document another name than the one that it stores. A fresh
// id goes unseen, since nothing on the command line names a module by its id.
class RenameReport final : public IKCoreNotifyFilter
{
public:
    explicit RenameReport(IKJSIDE& ide) : m_ide(&ide) { m_ide->AdviseSink(this); }
    RenameReport(const RenameReport&) = delete;
    RenameReport& operator=(const RenameReport&) = delete;
    ~RenameReport() override { m_ide->UnadviseSink(this); }

    bool OnNotify(zutNotify* notify) override
    {
        if (notify->id == NotifyId::DocumentDamaged
            && NotifyCast<NotifyId::DocumentDamaged>(*notify).arg1.testFlag(DocumentDamage::ModuleRenamed))
            m_renamed = true;
        return true;
    }

    bool renamed() const { return m_renamed; }

private:
    ComPtr<IKJSIDE> m_ide;
    bool m_renamed = false;
};

IKJSProject& openDocument(Host& host, const QString& path, DocumentEvent event)
{
    const QByteArray bytes = readFile(path);
    const int modules = checkXml(path, bytes);
    const RenameReport report(host.ide());
    IKJSProject& project = host.open(QFileInfo(path).fileName(), bytes, event);
    if (report.renamed())
        throw CommandError(path, "a module's name is taken, or cannot be a module's name");
    if (project.GetModules()->GetCount() != modules)
        throw CommandError(path, "not all of its modules can be read");
    return project;
}

void importModule(IKJSProject& project, const QString& path)
{
    if (path.endsWith(ModuleFileExtension(ModuleType::Code)))
        checkText(path, readFile(path));
    else if (path.endsWith(ModuleFileExtension(ModuleType::Dialog)))
        checkXml(path, readFile(path));
    else
        throw CommandError(path, "is neither a project document (.xml) nor a module file (.js, .uf)");

    QString name = QFileInfo(path).completeBaseName();
    const ModuleFileResult result = project.ImportModule(Utf16(path), &name);
    if (result == ModuleFileResult::NoDialogInFile)
        throw CommandError(path, "holds no form");
    if (!CheckName(name) || name != name.trimmed())
        throw CommandError(path, QString("\"%1\" cannot be the name of a module").arg(name));

    IKJSModules& modules = *project.GetModules();
    IKJSModuleBase* const last = modules.GetItem(modules.GetCount() - 1);
    IKJSModuleBase* const namesake = modules.FindByName(Utf16(name));
    if (result == ModuleFileResult::NameTaken || (namesake && namesake != last))
        throw CommandError(path, QString("there is a module named \"%1\" already").arg(name));
    if (result != ModuleFileResult::Done || !NameModule(*last, name))
        throw CommandError(path, "cannot be imported");
}

} // namespace

IKJSProject& OpenProjectFiles(Host& host, const QStringList& files, DocumentEvent event)
{
    QStringList documents;
    QStringList moduleFiles;
    for (const QString& path : files)
        (IsProjectDocument(path) ? documents : moduleFiles).append(path);
    if (documents.size() > 1)
        throw CommandError(documents[1], "only one project document can be given");

    IKJSProject& project = documents.isEmpty() ? host.open(QFileInfo(files.value(0)).fileName(), {}, event)
                                               : openDocument(host, documents.first(), event);
    for (const QString& path : moduleFiles)
        importModule(project, path);
    return project;
}

bool IsProjectDocument(const QString& path)
{
    return path.endsWith(".xml");
}

QString ModuleFileExtension(ModuleType type)
{
    return type == ModuleType::Code ? QStringLiteral(".js") : QStringLiteral(".uf");
}
