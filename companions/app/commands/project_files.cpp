#include "commands/project_files.h"

#include "commands/command_error.h"
#include "commands/module_file_lines.h"

#include <suite/xml.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <sys/stat.h>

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

// An element at the top of a document, below its root.
struct TopElement
{
    QString tag;
    QString name; // its "name" attribute
    qint64 line;
};

// The elements below the root, in order.
QList<TopElement> readOutline(const QString& path, QByteArray bytes)
{
    constexpr int kTopDepth = 2;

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
    QList<TopElement> elements;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            --depth;
        else if (token == QXmlStreamReader::DTD)
            xml.raiseError("A document type is not supported.");
        else if (token == QXmlStreamReader::StartElement && ++depth > vrx::xml::kMaxDepth)
            xml.raiseError("Elements are nested too deeply.");
        else if (token == QXmlStreamReader::StartElement && depth == kTopDepth)
            elements.append({xml.qualifiedName().toString(), xml.attributes().value("name").toString(),
                             xml.lineNumber()});
    }
    if (xml.hasError())
        throw CommandError(lineOf(path, xml.lineNumber()), "malformed XML: " + xml.errorString());
    return elements;
}

bool isModuleElement(const QString& tag)
{
    return tag == u"codemodule" || tag == u"dlgmodule";
}

// The reader of a project document skips elements that it does not know, and of some it keeps only the last.
// Answers how many modules the document holds.
int checkDocument(const QString& path, const QByteArray& bytes)
{
    static const QStringList kOnceOnly = {"name", "property", "activemodule", "extention"};
    constexpr QStringView kMerged = u"functionsdata";

    QStringList seen;
    int modules = 0;
    for (const TopElement& element : readOutline(path, bytes)) {
        const QString place = lineOf(path, element.line);
        if (isModuleElement(element.tag))
            ++modules;
        else if (kOnceOnly.contains(element.tag) && seen.contains(element.tag))
            throw CommandError(place, QString("a second <%1> element would be lost").arg(element.tag));
        else if (!kOnceOnly.contains(element.tag) && element.tag != kMerged)
            throw CommandError(place, QString("the unknown element <%1> would be lost").arg(element.tag));
        seen.append(element.tag);
    }
    return modules;
}

// A form's file holds one form, and the importer reads nothing else of it. One that begins with no form is
// refused by the importer.
void checkFormFile(const QString& path, const QByteArray& bytes)
{
    const QList<TopElement> elements = readOutline(path, bytes);
    if (elements.size() < 2 || elements.first().tag != u"dlgmodule")
        return;
    const TopElement& extra = elements[1];
    const QString lost = extra.tag == u"dlgmodule" ? QString("the second form \"%1\"").arg(extra.name)
                                                   : QString("the element <%1>").arg(extra.tag);
    throw CommandError(lineOf(path, extra.line), lost + " would be lost: a form's file holds one form");
}

IKJSProject& openDocument(Host& host, const QString& path, DocumentEvent event)
{
    const QByteArray bytes = readFile(path);
    const int modules = checkDocument(path, bytes);
    IKJSProject& project = host.open(QFileInfo(path).fileName(), bytes, event);
    if (project.GetModules()->GetCount() != modules)
        throw CommandError(path, "not all of its modules can be read");
    return project;
}

void importModule(IKJSProject& project, const QString& path)
{
    const bool isCode = path.endsWith(ModuleFileExtension(ModuleType::Code));
    const QByteArray bytes = isCode ? readFile(path) : QByteArray();
    if (isCode)
        checkText(path, bytes);
    else if (path.endsWith(ModuleFileExtension(ModuleType::Dialog)))
        checkFormFile(path, readFile(path));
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
    if (const ComPtr code = Query<IKJSModuleCode>(last))
        KeepModuleFileLines(*code, QString::fromUtf8(bytes));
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

bool IsSameFile(const QString& path, const QString& other)
{
    struct stat first = {};
    struct stat second = {};
    return stat(QFile::encodeName(path).constData(), &first) == 0
           && stat(QFile::encodeName(other).constData(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

QString ModuleFileExtension(ModuleType type)
{
    return type == ModuleType::Code ? QStringLiteral(".js") : QStringLiteral(".uf");
}
