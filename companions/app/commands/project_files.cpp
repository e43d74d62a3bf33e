#include "commands/project_files.h"

#include "commands/command_error.h"
#include "commands/module_file_lines.h"

#include <os/descriptor.h>
#include <os/system_error.h>
#include <os/transfer.h>
#include <suite/xml.h>
#include <zodar/function.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No input file is read beyond this, so that one that never ends, such as a pipe fed for good, is refused.
constexpr qint64 kLongestInput = qint64(64) << 20;

QString lineOf(const QString& path, qint64 line)
{
    return path + u':' + QString::number(line);
}

[[noreturn]] void throwUnreadable(const QString& path, const os::SystemError& error)
{
    throw CommandError(path, "cannot be read: " + error.Text());
}

// A folder or a device is refused before it is opened: opening a device may do what the device does,
// reading one such as /dev/zero never ends, and a disk is no module. A pipe is read, and waited for. What
// takes the name meanwhile is judged again by what was opened.
void checkInputKind(const QString& path, const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        throw CommandError(path, "is a folder");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        throw CommandError(path, "is a device, not a file");
}

QByteArray readFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (stat(name.constData(), &status) == 0)
        checkInputKind(path, status);
    const os::Descriptor file(open(name.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!file)
        throwUnreadable(path, os::SystemError::Last("open"));
    if (fstat(file.get(), &status) != 0)
        throwUnreadable(path, os::SystemError::Last("fstat"));
    checkInputKind(path, status);
    std::optional<QByteArray> bytes = os::ReadToEnd(file.get(), kLongestInput);
    if (!bytes && errno == EFBIG)
        throw CommandError(
            path, QString("is longer than %1 MiB, which no project comes near").arg(kLongestInput >> 20));
    if (!bytes)
        throwUnreadable(path, os::SystemError::Last("read"));
    return *std::move(bytes);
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

// An element below the root, or below one of its children.
struct Element
{
    QString tag;
    QString name; // its "name" attribute
    int line;
};

Element elementOf(const TiXmlElement& element)
{
    return {QString::fromStdString(element.ValueStr()), vrx::xml::Attribute(element, "name"), element.Row()};
}

struct Outline
{
    std::optional<Element> root;
    QList<Element> top;          // the root's children
    QList<Element> functionData; // the entries of the function data
    std::optional<vrx::xml::Error> error;
    vrx::xml::Omissions omitted;
};

// As the library reads it.
Outline readOutline(const QByteArray& bytes)
{
    TiXmlDocument document;
    Outline outline;
    outline.error = vrx::xml::Parse(bytes, document, &outline.omitted);
    if (const TiXmlElement* const root = document.RootElement()) {
        outline.root = elementOf(*root);
        for (const TiXmlElement* const element : vrx::xml::ChildElements(*root)) {
            outline.top.append(elementOf(*element));
            if (element->ValueStr() != "functionsdata")
                continue;
            for (const TiXmlElement* const entry : vrx::xml::ChildElements(*element)) {
                if (entry->ValueStr() == "functiondata")
                    outline.functionData.append(elementOf(*entry));
            }
        }
    }
    document.SetUserData(nullptr);
    return outline;
}

QString lineOf(const QString& path, const std::optional<vrx::xml::Error>& error)
{
    return error && error->line > 0 ? lineOf(path, error->line) : path;
}

// What the library could not read of a document, and would lose: the command refuses to act on it. The
// flags that it leaves out are either harmless or, for a stored project, judged where each element can be
// named.
void refuseDamage(const QString& path, const Outline& outline, DocumentDamages damage)
{
    using enum DocumentDamage;
    const QString malformed = "malformed XML: " + (outline.error ? outline.error->text : QString());
    const std::pair<DocumentDamage, QString> reasons[] = {
        {NotXml, malformed},
        {CutShort, malformed},
        {DocumentType, "it declares a document type, which is not read"},
        {OutsideRoot, "something after its root element would be lost"},
        {ModuleRenamed, "a module's name is taken, or cannot be a module's name"},
        {TextAltered, "a text in it cannot be read as it is stored: it stands among elements or beside "
                      "another, or holds an element, bytes that are not text in its encoding, a reference to "
                      "no character, or markup beside white space"},
        {ContentLeftOut, "it holds what a project does not, such as elements nested too deeply or a second "
                         "element where one is read, which would be lost"},
    };
    for (const auto& [flag, reason] : reasons) {
        if (damage.testFlag(flag))
            throw CommandError(flag == NotXml || flag == CutShort ? lineOf(path, outline.error) : path,
                               reason);
    }
    if (!outline.root)
        throw CommandError(lineOf(path, 1), "malformed XML: it holds no element");
}

bool isModuleElement(const QString& tag)
{
    return tag == u"codemodule" || tag == u"dlgmodule";
}

// A form's file holds one form, and the importer reads nothing else of it. One that begins with no form is
// refused by the importer.
void checkFormFile(const QString& path, const QByteArray& bytes)
{
    const Outline outline = readOutline(bytes);
    const vrx::xml::Omissions& omitted = outline.omitted;
    DocumentDamages damage;
    damage.setFlag(DocumentDamage::CutShort, outline.error.has_value());
    damage.setFlag(DocumentDamage::DocumentType, omitted.documentType);
    damage.setFlag(DocumentDamage::OutsideRoot, omitted.unread);
    damage.setFlag(DocumentDamage::TextAltered, omitted.textAltered);
    damage.setFlag(DocumentDamage::ContentLeftOut, omitted.tooDeep);
    refuseDamage(path, outline, damage);
    const QList<Element>& elements = outline.top;
    if (elements.size() < 2 || elements.first().tag != u"dlgmodule")
        return;
    const Element& extra = elements[1];
    const QString lost = extra.tag == u"dlgmodule" ? QString("the second form \"%1\"").arg(extra.name)
                                                   : QString("the element <%1>").arg(extra.tag);
    throw CommandError(lineOf(path, extra.line), lost + " would be lost: a form's file holds one form");
}

// Hears how the library found the document damaged. A fresh id goes unseen, since nothing on the command line
// names a module by its id.
class DamageReport final : public IKCoreNotifyFilter
{
public:
    explicit DamageReport(IKJSIDE& ide) : m_ide(&ide) { m_ide->AdviseSink(this); }
    DamageReport(const DamageReport&) = delete;
    DamageReport& operator=(const DamageReport&) = delete;
    ~DamageReport() override { m_ide->UnadviseSink(this); }

    bool OnNotify(zutNotify* notify) override
    {
        if (notify->id == NotifyId::DocumentDamaged)
            m_damage |= NotifyCast<NotifyId::DocumentDamaged>(*notify).arg1;
        return true;
    }

    DocumentDamages damage() const { return m_damage; }

private:
    ComPtr<IKJSIDE> m_ide;
    DocumentDamages m_damage;
};

struct OpenedDocument
{
    IKJSProject& project;
    Outline outline;
    DocumentDamages damage;
};

OpenedDocument openDocument(Host& host, const QString& path, DocumentEvent event)
{
    const QByteArray bytes = readFile(path);
    Outline outline = readOutline(bytes);
    const DamageReport report(host.ide());
    IKJSProject& project = host.open(QFileInfo(path).fileName(), bytes, event);
    // Elements that a project does not hold are named where they stand, for a stored project.
    refuseDamage(path, outline, report.damage() & ~DocumentDamages(DocumentDamage::ContentLeftOut));
    if (project.GetModules()->GetCount()
        != std::ranges::count_if(outline.top, isModuleElement, &Element::tag))
        throw CommandError(path, "not all of its modules can be read");
    return {project, std::move(outline), report.damage()};
}

// The reader of a project document skips elements that it does not know, and of some it keeps only the last;
// the writer keeps the data of the project's macros only.
void checkDocumentIsKept(IKJSProject& project, const QString& document, const Outline& outline,
                         DocumentDamages damage)
{
    static const QStringList kOnceOnly = {"name", "property", "activemodule", "extention"};
    constexpr QStringView kMerged = u"functionsdata";
    // The library reads another root as a project's, and writes its own.
    constexpr QStringView kRoot = u"document";

    if (outline.root && outline.root->tag != kRoot)
        throw CommandError(
            lineOf(document, outline.root->line),
            QString("the root element <%1> is not a project's, and would be lost").arg(outline.root->tag));
    QStringList seen;
    for (const Element& element : outline.top) {
        const QString place = lineOf(document, element.line);
        if (kOnceOnly.contains(element.tag) && seen.contains(element.tag))
            throw CommandError(place, QString("a second <%1> element would be lost").arg(element.tag));
        if (!kOnceOnly.contains(element.tag) && element.tag != kMerged && !isModuleElement(element.tag))
            throw CommandError(place, QString("the unknown element <%1> would be lost").arg(element.tag));
        seen.append(element.tag);
    }
    for (const Element& entry : outline.functionData) {
        if (!project.GetFunctions()->FindByName(Utf16(entry.name)))
            throw CommandError(
                lineOf(document, entry.line),
                QString("the data of \"%1\" would be lost: the project has no such macro").arg(entry.name));
    }
    refuseDamage(document, outline, damage);
}

// The library reads a module's file by its path, and tells the kind of module by the extension. It is given
// the bytes that were read and judged here, from memory, under a name with the file's extension: a file that
// changes meanwhile or a pipe, which can be read only once, makes no difference.
class ModuleFileInMemory
{
public:
    ModuleFileInMemory(const QString& path, const QByteArray& bytes)
        : m_memory(memfd_create("module", MFD_CLOEXEC)),
          m_path(m_folder.filePath("module." + QFileInfo(path).suffix()))
    {
        const QByteArray target = QStringLiteral("/proc/self/fd/%1").arg(m_memory.get()).toUtf8();
        if (!m_folder.isValid())
            throw CommandError(path, "cannot be read: " + m_folder.errorString());
        if (!m_memory)
            throwUnreadable(path, os::SystemError::Last("memfd_create"));
        // A limit on the size of files, such as `ulimit -f` sets, holds for this one too.
        if (!os::WriteFully(m_memory.get(), bytes))
            throwUnreadable(path, os::SystemError::Last("write"));
        if (symlink(target.constData(), QFile::encodeName(m_path).constData()) != 0)
            throwUnreadable(path, os::SystemError::Last("symlink"));
    }

    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    os::Descriptor m_memory;
    QString m_path;
};

void importModule(IKJSProject& project, const QString& path)
{
    const bool isCode = path.endsWith(ModuleFileExtension(ModuleType::Code));
    if (!isCode && !path.endsWith(ModuleFileExtension(ModuleType::Dialog)))
        throw CommandError(path, "is neither a project document (.xml) nor a module file (.js, .uf)");
    const QByteArray bytes = readFile(path);
    if (isCode)
        checkText(path, bytes);
    else
        checkFormFile(path, bytes);

    QString name = QFileInfo(path).completeBaseName();
    const ModuleFileResult result =
        project.ImportModule(Utf16(ModuleFileInMemory(path, bytes).path()), &name);
    if (result == ModuleFileResult::NoDialogInFile)
        throw CommandError(path, "holds no form");
    if (result == ModuleFileResult::TextUnreadable)
        throw CommandError(path, "a text in it cannot be read as it is stored");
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

IKJSProject& OpenProjectFiles(Host& host, const QStringList& files, DocumentEvent event, ProjectUse use)
{
    QStringList documents;
    QStringList moduleFiles;
    for (const QString& path : files)
        (IsProjectDocument(path) ? documents : moduleFiles).append(path);
    if (documents.size() > 1)
        throw CommandError(documents[1], "only one project document can be given");

    std::optional<OpenedDocument> document;
    if (!documents.isEmpty())
        document.emplace(openDocument(host, documents.first(), event));
    IKJSProject& project =
        document ? document->project : host.open(QFileInfo(files.value(0)).fileName(), {}, event);
    for (const QString& path : moduleFiles)
        importModule(project, path);
    if (document && use == ProjectUse::Stored)
        checkDocumentIsKept(project, documents.first(), document->outline, document->damage);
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
