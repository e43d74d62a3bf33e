// Single modules on their way out of a project and into it.

#include "project/module_file.h"
#include "project/module_name.h"
#include "project/project.h"

#include <os/replace_file.h>

#include <QSet>

namespace xml = vrx::xml;

namespace {

// The dialog module's element, if the bytes are those of a dialog module's file.
const TiXmlElement* findDialog(const QByteArray& bytes, TiXmlDocument& document, xml::Omissions& omitted)
{
    // The parse error is not looked at here, since a broken file may still hold a usable form;
    // ImportModule asks document.Error() afterwards. The returned pointer belongs to `document`,
    // which has to outlive it.
    xml::Parse(bytes, document, &omitted);
    // TiXmlHandle passes null along, so a document without a root, or with an empty one, simply
    // gives no element.
    const TiXmlElement* const first = TiXmlHandle(document.RootElement()).FirstChild().ToElement();
    if (!first || first->ValueStr() != KZybModuleDialog::kElement)
        return nullptr;
    // A file holds one form, and nothing beside it.
    if (const std::vector<const TiXmlElement*> elements = xml::ChildElements(*document.RootElement());
        elements.size() > 1)
        xml::NoteLeftOut(*elements[1]);
    return first;
}

// The name, with the first number behind it that it needs to be no module's exactly.
QString numberedName(const KZybModules& modules, const QString& name)
{
    QSet<QString> taken;
    for (const ComPtr<IKJSModuleBase>& module : modules.Items())
        taken.insert(QStringView(module->GetName()).toString());
    // With "Main" and "Main1" taken, "Main" fails, then "Main1", and "Main2" is returned. A free
    // name comes back without a number.
    QString candidate = name;
    for (int number = 1; taken.contains(candidate); ++number)
        candidate = name + QString::number(number);
    return candidate;
}

// NameInvalid is not among these: such a file is still taken in, but its name is not given to the
// module.
bool refusesFile(ModuleFileResult nameCheck)
{
    return nameCheck == ModuleFileResult::NameEmpty || nameCheck == ModuleFileResult::NameTaken;
}

} // namespace

// Code modules become plain text behind a header line, forms become XML. Both branches only fill
// `bytes`, so the target file is not touched until the whole content exists.
ModuleFileResult KZybProject::ExportModule(const char16_t* path, IKJSModuleBase* module)
{
    std::optional<QByteArray> bytes;
    if (const ComPtr code = Query<IKJSModuleCode>(module)) {
        const QString text = HeaderLine(code->GetName()) + code->GetDocument()->ToPlainText();
        // Text that the XML helpers cannot hold is refused here too, although this file is plain
        // text; `bytes` stays empty and the answer is TextUnwritable.
        if (xml::CanHold(text))
            bytes = text.toUtf8();
    } else if (auto* const dialog = dynamic_cast<KZybModuleDialog*>(module)) {
        TiXmlDocument document;
        dialog->ExportXml(xml::Begin(document, "document"));
        bytes = xml::Print(document);
    } else {
        return ModuleFileResult::UnknownModuleType;
    }
    if (!bytes)
        return ModuleFileResult::TextUnwritable;
    return os::ReplaceFile(QStringView(path).toString(), *bytes) ? ModuleFileResult::Done
                                                                 : ModuleFileResult::FileUnusable;
}

// The content decides before the suffix does: unless the name ends in ".js", a file whose root
// begins with a form's element is imported as a form. Of the rest, ".uf" is an error and
// everything else is taken as code.
ModuleFileResult KZybProject::ImportModule(const char16_t* path, QString* name)
{
    const ComPtr self(this);
    const QString fileName = QStringView(path).toString();
    const ModuleFile file = ReadModuleFile(fileName);
    if (file.result != ModuleFileResult::Done)
        return file.result;

    QString unnamed;
    // The name found in the file is written here even when the import is then refused because of
    // it.
    QString& moduleName = name ? *name : unnamed;
    // The form's readers add to it.
    xml::Omissions omitted;
    TiXmlDocument document;
    if (const TiXmlElement* const dialog =
            fileName.endsWith(".js") ? nullptr : findDialog(file.bytes, document, omitted)) {
        // The import has to run before `whole` is worked out, because it can add omissions.
        // TextUnreadable therefore means that the form was taken in, but not all of the file.
        const ModuleFileResult result = importDialog(*dialog, moduleName);
        // A document cut short keeps what came before the break; one beside the root is not read.
        const bool whole = !document.Error() && !document.RootElement()->NextSiblingElement()
                           && !omitted.documentType && !omitted.unread && !omitted.tooDeep
                           && !omitted.textAltered && !omitted.leftOut;
        return result == ModuleFileResult::Done && !whole ? ModuleFileResult::TextUnreadable : result;
    }
    return fileName.endsWith(".uf") ? ModuleFileResult::NoDialogInFile : importCode(file.text(), moduleName);
}

// The header line is cut from the text before it is inserted. Its name is judged against the
// modules with the active one exempt, so a module's own file can be inserted into it.
ModuleFileResult KZybProject::InsertFileText(const char16_t* path, IKJSModuleBase* module, QString* name)
{
    const ModuleFile file = ReadModuleFile(QStringView(path).toString());
    if (file.result != ModuleFileResult::Done)
        return file.result;

    QString text = file.text();
    QString unnamed;
    if (const ModuleFileResult check = ImportCodeText(text, name ? *name : unnamed, GetActiveModule());
        refusesFile(check))
        return check;

    IKZybModuleWindow* const window = module ? module->GetWindow() : nullptr;
    KTextCursor cursor = window ? *window->GetCursor() : KTextCursor();
    // The cursor is null without a module or without a window for it; nothing has been changed by
    // then.
    if (cursor.isNull())
        return ModuleFileResult::UnknownModuleType;
    const EditBlock oneUndoStep(cursor);
    cursor.insertText(text);
    return ModuleFileResult::Done;
}

// The name is looked up only when it is well formed, so NameTaken also says that it is valid.
// importCode relies on this when it adds a number to a taken name.
ModuleFileResult KZybProject::CheckModuleName(const QString& name)
{
    if (name.isEmpty())
        return ModuleFileResult::NameEmpty;
    if (!CheckName(name))
        return ModuleFileResult::NameInvalid;
    return m_modules->FindByName(Utf16(name)) ? ModuleFileResult::NameTaken : ModuleFileResult::Done;
}

// Takes the header line out of the text and judges the name in it, which may be that of `exempt`.
ModuleFileResult KZybProject::ImportCodeText(QString& text, QString& name, IKJSModuleBase* exempt)
{
    // Text without a header line passes as Done and leaves `name` as the caller set it.
    const std::optional<QString> header = TakeHeaderLine(text);
    if (!header)
        return ModuleFileResult::Done;
    name = *header;
    return exempt && name == QStringView(exempt->GetName()) ? ModuleFileResult::Done : CheckModuleName(name);
}

// The name is checked before a module is added, so a refused file leaves the project as it was.
ModuleFileResult KZybProject::importDialog(const TiXmlElement& element, QString& name)
{
    name = TrimmedName(xml::Attribute(element, "name")).toString();
    const ModuleFileResult check = CheckModuleName(name);
    if (refusesFile(check))
        return check;

    // The cast relies on AddModule making a KZybModuleDialog for ModuleType::Dialog.
    if (const ComPtr module =
            static_cast<KZybModuleDialog*>(m_modules->AddModule(ModuleType::Dialog, false))) {
        if (check == ModuleFileResult::Done)
            module->SetName(Utf16(name));
        module->ImportXml(element);
        SetModified(true);
    }
    return ModuleFileResult::Done;
}

// Unlike a form, code with a taken name is not refused: the module gets a numbered name, while
// `name` still reports the one in the header. With an invalid name the module keeps the one it was
// created with.
ModuleFileResult KZybProject::importCode(QString text, QString& name)
{
    const ModuleFileResult check = ImportCodeText(text, name, nullptr);
    if (check == ModuleFileResult::NameEmpty)
        return check;

    if (const ComPtr module = addCodeModule()) {
        if (check == ModuleFileResult::NameTaken)
            module->SetName(Utf16(numberedName(*m_modules, name)));
        else if (check == ModuleFileResult::Done)
            module->SetName(Utf16(name));
        module->GetDocument()->SetPlainText(text);
        SetModified(true);
    }
    return ModuleFileResult::Done;
}
