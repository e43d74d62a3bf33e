#include "project/module_dialog.h"

namespace xml = vrx::xml;

void KZybModuleDialog::Init(IKJSProject* project, const QString& name, int id)
{
    KZybModuleBase::Init(project, name, id);
    SetName(Utf16(name));
    SetChanged(true);
}

HRESULT KZybModuleDialog::SetName(const char16_t* name)
{
    if (IsNameAvailable(name))
        rename(QStringView(name).toString());
    return S_OK;
}

void KZybModuleDialog::SaveXml(TiXmlElement& parent)
{
    TiXmlElement& element = appendElement(parent, kElement);
    element.SetAttribute("id", GetId());
    xml::SetBoolAttribute(xml::AppendElement(element, "window"), "visible",
                          GetWindow() && GetWindow()->IsVisible());
    writeForm(element);
}

bool KZybModuleDialog::LoadXml(const TiXmlElement& element)
{
    for (const TiXmlElement* const child : xml::ChildElements(element)) {
        if (child->ValueStr() != "window")
            readForm(*child);
        else if (IKZybModuleWindow* const window = GetWindow())
            window->SetVisibleSilently(xml::BoolAttribute(*child, "visible"));
    }
    return true;
}

void KZybModuleDialog::ExportXml(TiXmlElement& parent)
{
    writeForm(appendElement(parent, kElement));
}

void KZybModuleDialog::ImportXml(const TiXmlElement& element)
{
    for (const TiXmlElement* const child : xml::ChildElements(element))
        readForm(*child);
}

void KZybModuleDialog::writeForm(TiXmlElement& element)
{
    for (const TiXmlElement& stored : m_storedForm)
        element.InsertEndChild(stored);
}

void KZybModuleDialog::readForm(const TiXmlElement& element)
{
    m_storedForm.push_back(element);
}
