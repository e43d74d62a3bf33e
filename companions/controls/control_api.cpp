/*
 * Gives scripts their view of a KControl: methods check their arguments, then change the control's
 * data. A container builds one such object for each control inside it, at any depth, and offers
 * them as members by name and by number. Attach() can move the object to another control of the
 * same kind, after which the members are collected afresh.
 */
#include "control_api.h"

#include <zodar/member_table.h>

namespace {

// Holds the same KControl as the object that handed it out, so both work on one set of data.
class KFontApi : public KPropertiesApi<IKZybFont>
{
public:
    explicit KFontApi(ComPtr<KControl> control) : KPropertiesApi(std::move(control)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IKZybFont>(this, iid, object);
    }
};

// A null control becomes an error here and leaves `result` untouched, so callers can pass on the
// outcome of a lookup unchecked.
HRESULT handOut(IKZybControl* control, KJSVariant& result)
{
    if (!control)
        return E_INVALIDARG;
    result.SetObject(control);
    return S_OK;
}

} // namespace

KControlApi::KControlApi(ComPtr<KControl> control) : KPropertiesApi(std::move(control))
{
    collectMembers();
}

HRESULT KControlApi::QueryInterface(const IID& iid, void** object)
{
    // The third interface is answered only for a control that can hold others.
    if (m_control->holdsControls())
        return AnswerQuery<IKZybControl, IKZybControlsApi, IKZybControlEx>(this, iid, object);
    return AnswerQuery<IKZybControl, IKZybControlsApi>(this, iid, object);
}

HRESULT KControlApi::Attach(IKZybControlObject* control)
{
    auto* const own = dynamic_cast<KControl*>(control);
    // A null pointer and an object of another class both fail the cast. The kind has to match
    // because it decides which interfaces and members this object has.
    if (!own || own->GetKind() != GetKind())
        return E_INVALIDARG;
    m_control = own;
    // The font object is tied to the old control, so GetFont() must make a new one.
    m_font.reset();
    collectMembers();
    return S_OK;
}

// A container shares the objects of those in it, so that a control is the same object by every path.
void KControlApi::collectMembers()
{
    m_membersByName.clear();
    m_members.clear();
    for (const ComPtr<KControl>& control : m_control->controls()) {
        const ComPtr member = nubo::KComObject<KControlApi>::Create(control);
        m_members.push_back(member);
        // Creating a member has already collected its own members, so the list holds each control
        // directly before those inside it. A frame F with A and B, followed by C, gives F, A, B,
        // C.
        m_members.insert(m_members.end(), member->m_members.begin(), member->m_members.end());
    }
    // Backwards, so that the first of two controls with one name has it.
    for (auto member = m_members.rbegin(); member != m_members.rend(); ++member)
        m_membersByName.insert((*member)->GetName(), member->get());
}

IKZybFont* KControlApi::GetFont()
{
    // Made at the first request and then kept, so repeated calls answer the same object until
    // Attach().
    if (!m_font)
        m_font = nubo::KComObject<KFontApi>::Create(m_control);
    return m_font.get();
}

HRESULT KControlApi::Move(int left, int top, int width, int height)
{
    // Checked before the first change, so a refused call moves nothing. Left and Top take any int.
    if (width < 0 || height < 0)
        return E_INVALIDARG;
    m_control->setNumber(ControlMember::Left, left);
    m_control->setNumber(ControlMember::Top, top);
    m_control->setNumber(ControlMember::Width, width);
    m_control->setNumber(ControlMember::Height, height);
    return S_OK;
}

HRESULT KControlApi::AddItem(QString text, int index)
{
    // With three items, 0 to 3 are valid, and 3 does the same as kAtEnd.
    if (!m_control->hasItems() || index < kAtEnd || index > items().count())
        return E_INVALIDARG;
    items().insert(index == kAtEnd ? items().count() : index, {QStringList(text)});
    return S_OK;
}

HRESULT KControlApi::RemoveItem(int index)
{
    if (!items().has(index))
        return E_INVALIDARG;
    items().remove(index);
    return S_OK;
}

HRESULT KControlApi::Clear()
{
    items().clear();
    return S_OK;
}

// Nothing is drawn, so neither of these has anything to do.
HRESULT KControlApi::DropDown()
{
    return GetKind() == ControlKind::ComboBox ? S_OK : E_NOTIMPL;
}

HRESULT KControlApi::SetFocus()
{
    return S_OK;
}

bool KControlApi::hasCell(int row, int column)
{
    // The limit is kMaxColumns, not the ColumnCount that is set, so cells beyond the visible
    // columns can be used.
    return items().has(row) && column >= 0 && column < KControl::kMaxColumns;
}

HRESULT KControlApi::GetListCell(int row, int column, KJSVariant& result)
{
    if (!hasCell(row, column))
        return E_INVALIDARG;
    result.SetString(items().cell(row, column));
    return S_OK;
}

HRESULT KControlApi::SetListCell(int row, int column, const QString& text)
{
    if (!hasCell(row, column))
        return E_INVALIDARG;
    items().setCell(row, column, text);
    return S_OK;
}

HRESULT KControlApi::ZOrder(int position)
{
    if (position != kToFront && position != kToBack)
        return E_INVALIDARG;
    // Front means the end of the container's list. A control without a container stays as it is,
    // and the call still succeeds.
    m_control->moveToEnd(position == kToFront);
    return S_OK;
}

HRESULT KControlApi::SetSelected(int row, bool selected)
{
    if (!items().has(row))
        return E_INVALIDARG;
    // Selecting a row replaces the selection unless MultiSelect is on. Deselecting touches this
    // row alone.
    if (selected && m_control->number(ControlMember::MultiSelect) == 0)
        items().selectOnly(row);
    else
        items().select(row, selected);
    return S_OK;
}

bool KControlApi::GetSelected(int row)
{
    // A row that does not exist counts as not selected.
    return items().has(row) && items().rows()[row].selected;
}

HRESULT KControlApi::SetValue(const KJSVariant& value)
{
    return m_control->setValue(value) ? S_OK : E_INVALIDARG;
}

// Nobody could close a modal form, so none waits.
void KControlApi::Show(bool, bool)
{
    // Both arguments are ignored, and the call returns at once with the form marked visible.
    m_control->setNumber(ControlMember::Visible, true);
}

void KControlApi::Hide()
{
    m_control->setNumber(ControlMember::Visible, false);
}

int KControlApi::GetStartUpPosition()
{
    return static_cast<int>(GetNumber(ControlMember::StartUpPosition));
}

HRESULT KControlApi::SetStartUpPosition(int position)
{
    return SetNumber(ControlMember::StartUpPosition, position);
}

IKZybControl* KControlApi::Find(const char16_t* name)
{
    // Null when no member has the name.
    return m_membersByName.value(QStringView(name).toString());
}

void KControlApi::DeclareMembers(IJSPropertyList* list)
{
    for (int index = 0; index < std::ssize(m_members); ++index) {
        KControlApi& member = *m_members[index];
        const QString name = member.GetName();
        // A control without a name cannot be addressed, and one hidden by an earlier control of
        // the same name would be declared twice.
        if (name.isEmpty() || m_membersByName.value(name) != &member)
            continue;
        const DeclaredType type(VT_UNKNOWN, FindControlKind(member.GetKind())->typeId);
        // The number is the position in m_members, so skipped controls leave gaps: the third is
        // kFirstExtensionMember + 2 even if the second was skipped. InvokeMember() relies on this.
        const MemberRow row{Utf16(name), MemberKind::ReadOnly, kFirstExtensionMember + index, type};
        ::DeclareMembers(list, {&row, 1});
    }
}

HRESULT KControlApi::GetMember(const char16_t* name, KJSVariant* value)
{
    return value ? handOut(Find(name), *value) : E_POINTER;
}

HRESULT KControlApi::InvokeMember(int id, JSApiArguments*, KJSVariant& result, JSApiObject*, KJSVariant&)
{
    // The lower limit is tested first, so the index below is never negative. An unknown number
    // ends as E_INVALIDARG from handOut().
    const bool known = id >= kFirstExtensionMember && id - kFirstExtensionMember < std::ssize(m_members);
    return handOut(known ? m_members[id - kFirstExtensionMember].get() : nullptr, result);
}
