/*
 * Keeps a stored form apart from the copy that macros change, and reads and writes the form's
 * element. loaded() makes the copy on first need, and Unload() drops it, so that the next use
 * copies the stored form again.
 */
#include "form.h"

#include "control_storage.h"

namespace {

constexpr char kFormElement[] = "form";
// The module's own. It is offered to the form when it stands in an imported file.
constexpr char kWindowElement[] = "window";

} // namespace

HRESULT KForm::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IKZybControlObject, IKCoreObject, IKZybForm>(this, iid, object);
}

bool KForm::FireNotify(zutNotify* notify)
{
    if (notify && notify->id == FormNotifyId::SignalledWith)
        setNumber(ControlMember::Visible, false);
    else if (notify && notify->id == FormNotifyId::Imported)
        Unload();
    return KControl::FireNotify(notify);
}

int KForm::Rename(QString name)
{
    // The copy took its name when it was made, so it has to be told.
    if (m_loaded)
        m_loaded->Rename(name);
    return KControl::Rename(name);
}

KForm& KForm::loaded()
{
    // A loaded form answers itself, so copies are never made of copies.
    if (m_role == Role::Loaded)
        return *this;
    if (!m_loaded) {
        m_loaded = nubo::KComObject<KForm>::Create(Role::Loaded, GetName());
        m_loaded->copyFrom(*this);
        m_loaded->setNumber(ControlMember::Visible, false);
    }
    return *m_loaded;
}

void KForm::Unload()
{
    // The member is emptied before the copy is told to hide, and the local pointer keeps the copy
    // alive until it has done so.
    if (m_role == Role::Loaded)
        setNumber(ControlMember::Visible, false);
    else if (const ComPtr form = std::move(m_loaded))
        form->Unload();
}

HRESULT KForm::Show(int, int)
{
    loaded().setNumber(ControlMember::Visible, true);
    return S_OK;
}

void KForm::Read(const TiXmlElement* element)
{
    // The flag changes only at a form element. A second one fails this test and is kept as
    // foreign.
    if (element->ValueStr() == kFormElement && !std::exchange(m_hasReadForm, true))
        ReadControl(*element, *this);
    else if (element->ValueStr() != kWindowElement)
        m_foreignElements.push_back(*element);
}

void KForm::Write(TiXmlElement* parent)
{
    WriteControl(*this, vrx::xml::AppendElement(*parent, kFormElement));
    for (const TiXmlElement& element : m_foreignElements)
        parent->InsertEndChild(element);
}
