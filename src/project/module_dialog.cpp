/*
 * Implements a dialog module whose form data comes from the controls library. Init creates the
 * data, and the form's control and its API are fetched only when needed. A modification releases a
 * loaded form that is not busy, so the next use fetches them again. Form elements that are read
 * while there is no form to take them are kept as they are and written back on saving.
 */
#include "project/module_dialog.h"

#include "project/project.h"
#include "scriptapi/objects/controls/controls_library.h"

namespace xml = vrx::xml;

void KZybModuleDialog::Init(IKJSProject* project, const QString& name, int id)
{
    KZybModuleBase::Init(project, name, id);
    if (const ControlsLibrary* const library = LoadControlsLibrary(); library && library->createFormData) {
        IKZybFormObject* formObject = nullptr;
        library->createFormData(this, m_formData.put(), &formObject);
        m_formObject.reset(formObject);
    }
    // The base Init has already set the module's name; this call passes it on to the form data.
    // The module is not in the project's collection yet, so its own name still counts as
    // available.
    SetName(Utf16(name));
    SetChanged(true);
}

HRESULT KZybModuleDialog::SetName(const char16_t* name)
{
    // A name that is not available changes nothing and still gives S_OK.
    if (!IsNameAvailable(name))
        return S_OK;
    const QString newName = QStringView(name).toString();
    // The form data goes first because it can refuse; the module then keeps its old name.
    if (m_formData && m_formData->Rename(newName) != 0)
        return E_FAIL;
    // A form's name is a global name of the code.
    if (IKJSProject* const project = GetProject())
        ProjectOf(*project).InvalidateAnalysis();
    // Comes after the analysis is invalidated, so that listeners to the new name do not find the
    // old analysis.
    rename(newName);
    return S_OK;
}

HRESULT KZybModuleDialog::SetModified(bool modified)
{
    // A busy form stays loaded, and so does the form when the mark is merely cleared.
    if (modified && IsFormLoaded() && !IsFormBusy())
        ReleaseForm();
    return KZybModuleBase::SetModified(modified);
}

bool KZybModuleDialog::loadForm()
{
    // Each step needs the one before it. The members are set only when all have succeeded, so a
    // failure leaves them as they were.
    const ComPtr form = storedForm();
    const ComPtr control = form ? Query<IKZybControlObject>(form->GetControlObject()) : nullptr;
    const ComPtr api = control ? CreateAttachedApi(*control) : nullptr;
    if (!api)
        return false;
    m_control = control;
    m_controlsApi = api;
    return true;
}

HRESULT KZybModuleDialog::GetControlsApi(IKZybControlsApi** api)
{
    // The caller receives a reference of its own, while the member keeps another. On failure the
    // result is null.
    if (!api)
        return E_POINTER;
    *api = loadForm() ? ComPtr(m_controlsApi).detach() : nullptr;
    return *api ? S_OK : E_FAIL;
}

HRESULT KZybModuleDialog::ReleaseForm()
{
    // The form is unloaded while its control and API are still held, and these are let go
    // afterwards.
    if (const ComPtr form = storedForm())
        form->Unload();
    m_control.reset();
    m_controlsApi.reset();
    return S_OK;
}

HRESULT KZybModuleDialog::ShowForm()
{
    if (!IsFormLoaded() && !loadForm())
        return E_FAIL;
    return FAILED(ShowFormWith(true, true)) ? E_FAIL : S_OK;
}

HRESULT KZybModuleDialog::ShowFormWith(int first, int second)
{
    const ComPtr form = loadedForm();
    if (!form)
        return E_FAIL;
    // The designer makes way for the form.
    if (IKZybModuleWindow* const window = GetWindow())
        window->SetVisible(false);
    return form->Show(first, second);
}

HRESULT KZybModuleDialog::NotifyControl()
{
    if (!m_control)
        return E_FAIL;
    Notify(*m_control, FormNotifyId::Signalled, m_control.get());
    return S_OK;
}

HRESULT KZybModuleDialog::NotifyControlValue(int value)
{
    // A missing control is no failure here, unlike in NotifyControl.
    if (m_control)
        Notify<zutNotfiyArg1<int>>(*m_control, FormNotifyId::SignalledWith, m_control.get(), value);
    return S_OK;
}

int KZybModuleDialog::QueryForm()
{
    const ComPtr form = loadedForm();
    // Without a loaded form the answer is kNotShown, whereas QueryFormWith answers kNoWindow.
    return form ? form->Query() : IKZybForm::kNotShown;
}

int KZybModuleDialog::QueryFormWith(int value)
{
    const ComPtr form = loadedForm();
    return form ? form->QueryWith(value) : IKZybForm::kNoWindow;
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
    // Whatever is not a window belongs to the form, in any order.
    for (const TiXmlElement* const child : xml::ChildElements(element)) {
        if (child->ValueStr() != "window")
            readForm(*child);
        else if (xml::ExpectNoContent(*child); IKZybModuleWindow* const window = GetWindow())
            window->SetVisibleSilently(xml::BoolAttribute(*child, "visible"));
    }
    return true;
}

void KZybModuleDialog::ExportXml(TiXmlElement& parent)
{
    // Leaves out the id and the window, which SaveXml writes for a module in its project.
    writeForm(appendElement(parent, kElement));
}

void KZybModuleDialog::ImportXml(const TiXmlElement& element)
{
    // Takes every child as form content, since ExportXml writes no window.
    for (const TiXmlElement* const child : xml::ChildElements(element))
        readForm(*child);
    // Sent once, after the last child has been read.
    if (m_formData)
        Notify(*m_formData, FormNotifyId::Imported, m_formData.get());
}

void KZybModuleDialog::writeForm(TiXmlElement& element)
{
    if (const ComPtr form = storedForm())
        form->Write(&element);
    // InsertEndChild adds a copy, so the kept elements remain for the next save.
    for (const TiXmlElement& kept : m_keptElements)
        element.InsertEndChild(kept);
}

void KZybModuleDialog::readForm(const TiXmlElement& element)
{
    // Without a form the element is copied, so it outlives the document it was read from.
    if (const ComPtr form = storedForm())
        form->Read(&element);
    else
        m_keptElements.push_back(element);
}
