// The project document: the XML in which the host keeps a project. The reader takes whatever it can use.

#include "project/project.h"

#include <set>

namespace xml = vrx::xml;

namespace {

// Writes the project as one XML tree and reads it back. SaveToStream builds the tree under a
// single root and prints it into a new memory stream; LoadFromStream parses a stream and passes
// the root's children to the reader for their tag. Modules are handled by m_modules, and the data
// kept about functions by SaveFunctionsData and LoadFunctionsData. Input that cannot be kept does
// not stop the reading: it is noted in one xml::Omissions record, which LoadFromStream turns into
// the damage flags it returns. The readers write straight into the project's fields, so a field
// without an element keeps its value.
constexpr char kRootElement[] = "document";

void saveProperty(TiXmlElement& parent, const ProjectProperty& property)
{
    TiXmlElement& element = xml::AppendElement(parent, "property");
    xml::SetAttribute(element, "desc", property.description);
    xml::SetBoolAttribute(element, "lock", property.lock);
    // The password goes out as its own bytes through the std::string overload, not through the
    // text helper used for "desc". loadProperty reads it back as bytes, so the two have to change
    // together.
    element.SetAttribute(std::string("password"), property.password.toStdString());
}

// The project keeps one of each.
constexpr const char* kOnceOnly[] = {"name", "property", "activemodule", "extention"};

void loadProperty(const TiXmlElement& element, ProjectProperty& property)
{
    xml::ExpectNoContent(element);
    property.description = xml::Attribute(element, "desc");
    property.lock = xml::BoolAttribute(element, "lock");
    property.password = xml::AttributeBytes(element, "password");
}

} // namespace

HRESULT KZybProject::SaveToStream(IStream** stream)
{
    if (!stream)
        return E_POINTER;
    // It might be a stream that the caller still owns, or no stream at all.
    if (*stream)
        return E_INVALIDARG;
    const ComPtr self(this);
    RebuildFunctions();
    // An empty project answers S_OK with *stream still null, so a caller has to test the pointer
    // as well as the result.
    if (!HasContent())
        return S_OK;

    TiXmlDocument document;
    TiXmlElement& root = xml::Begin(document, kRootElement);
    xml::SetAttribute(root, "version", QStringView(m_ide->GetVersion()).toString());
    xml::AppendTextElement(root, "name", m_name);
    saveProperty(root, m_property);
    xml::AppendTextElement(root, "activemodule", QString::number(GetActiveModule()->GetId()));
    m_modules->SaveXml(root);
    SaveFunctionsData(root);
    if (m_extension)
        root.InsertEndChild(*m_extension);

    // A tree that cannot be printed returns here, before *stream or m_modified is touched, so the
    // project still counts as modified.
    const std::optional<QByteArray> printed = xml::Print(document);
    if (!printed)
        return E_NO_UNICODE_TRANSLATION;
    ComPtr saved = CreateMemoryStream(*printed);
    // The caller receives the stream positioned behind its last byte and has to seek back before
    // reading.
    saved->Seek(0, SeekOrigin::End, nullptr);
    *stream = saved.detach();
    m_modified = false;
    return S_OK;
}

DocumentDamages KZybProject::LoadFromStream(IStream& stream)
{
    const std::optional<QByteArray> bytes = ReadWholeStream(stream);
    // The readers below add to it.
    xml::Omissions omitted;
    TiXmlDocument document;
    // Parse answers with a value when it fails. A failed read leaves the document empty and ends
    // below as NotXml; a failed parse that still produced a root is read as far as it goes and
    // flagged CutShort.
    const bool broken = !bytes || xml::Parse(*bytes, document, &omitted).has_value();
    const TiXmlElement* const root = document.RootElement();
    if (!root) {
        // A stream without a document holds no project, and loses none when it is written.
        const bool blank = bytes && bytes->trimmed().isEmpty();
        return broken && !blank ? DocumentDamage::NotXml : DocumentDamages();
    }

    DocumentDamages damage;
    if (broken)
        damage |= DocumentDamage::CutShort;
    if (root->ValueStr() != kRootElement)
        damage |= DocumentDamage::ForeignRoot;
    if (omitted.documentType)
        damage |= DocumentDamage::DocumentType;
    if (omitted.unread || root->NextSiblingElement())
        damage |= DocumentDamage::OutsideRoot;
    // A document without a version attribute is no damage. A different version is only flagged,
    // and the reading goes on.
    if (const std::string* const version = root->Attribute(std::string("version"));
        version && QString::fromStdString(*version) != QStringView(m_ide->GetVersion()))
        damage |= DocumentDamage::UnknownVersion;

    // Applied after the loop, because SaveToStream writes "activemodule" ahead of the modules and
    // the id could not be found yet.
    std::optional<int> activeModule;
    std::set<std::string> seen;
    for (const TiXmlElement* const element : xml::ChildElements(*root)) {
        const std::string& kind = element->ValueStr();
        // A repeated element is noted but still read, so the last one wins: of two "property"
        // elements the second overwrites what the first set.
        if (std::ranges::count(kOnceOnly, kind) > 0 && !seen.insert(kind).second)
            kind == "name" ? xml::NoteTextAltered(*element) : xml::NoteLeftOut(*element);
        if (kind == "property") {
            loadProperty(*element, m_property);
        } else if (kind == "activemodule") {
            if (const std::optional<QString> id = xml::Text(element))
                activeModule = id->toInt();
        } else if (kind == "extention") {
            // Copied whole, since the parsed document ends with this function; SaveToStream puts
            // the copy back into the root.
            m_extension.emplace(*element);
        } else if (kind == "name") {
            if (const std::optional<QString> name = xml::Text(element))
                SetName(Utf16(*name));
        } else if (kind == "functionsdata") {
            LoadFunctionsData(*element);
        } else if (kind == KZybModuleCode::kElement || kind == KZybModuleDialog::kElement) {
            damage |= m_modules->LoadModule(*element);
        } else {
            // The next save would lose it.
            damage |= DocumentDamage::UnknownElement;
        }
    }
    if (activeModule)
        m_modules->SetActiveItem(m_modules->FindById(*activeModule), nullptr);
    // Tested after the loop, because reading the elements can still add to these notes.
    if (omitted.textAltered)
        damage |= DocumentDamage::TextAltered;
    if (omitted.leftOut || omitted.tooDeep)
        damage |= DocumentDamage::ContentLeftOut;
    return damage;
}

// Walks the functions, not the stored data, so an entry whose function no longer exists is not
// written. GetItem's null ends the loop.
void KZybProject::SaveFunctionsData(TiXmlElement& parent)
{
    TiXmlElement& all = xml::AppendElement(parent, "functionsdata");
    for (int index = 0; IKJSFunction* const function = m_functions->GetItem(index); ++index) {
        const FunctionData* const data = dataOf(function);
        if (!data)
            continue;
        TiXmlElement& element = xml::AppendElement(all, "functiondata");
        xml::SetAttribute(element, "name", QStringView(function->GetName()).toString());
        xml::AppendTextElement(element, "shortcut", data->shortcut);
        xml::AppendTextElement(element, "description", data->description);
    }
}

void KZybProject::LoadFunctionsData(const TiXmlElement& all)
{
    std::set<QString> names;
    for (const TiXmlElement* const element : xml::ChildElements(all)) {
        if (element->ValueStr() != "functiondata") {
            xml::NoteLeftOut(*element);
            continue;
        }
        const QString name = xml::Attribute(*element, "name");
        // A second entry for a name is noted, then merged over the first. If the first has
        // shortcut "k" and description "x", and the second only description "y", the result is "k"
        // and "y", because value_or keeps what is already stored.
        if (!names.insert(name).second)
            xml::NoteLeftOut(*element);
        FunctionData& data = m_functionData[name];
        for (const TiXmlElement* const field : xml::ChildElements(*element)) {
            if (field->ValueStr() != "shortcut" && field->ValueStr() != "description")
                xml::NoteLeftOut(*field);
        }
        data.shortcut = xml::Text(xml::OnlyChild(*element, "shortcut")).value_or(data.shortcut);
        data.description = xml::Text(xml::OnlyChild(*element, "description")).value_or(data.description);
    }
}
