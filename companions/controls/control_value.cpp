// What Value means for each kind of control: a text, a state, a position, a page or a row of the list.

#include "control.h"

using enum ControlMember;

namespace {

// With this BoundColumn a list's value is the number of its row. The columns count from 1.
constexpr int kBoundToRow = 0;

} // namespace

bool KControl::isSwitch() const
{
    return m_kind == ControlKind::CheckBox || m_kind == ControlKind::OptionButton
           || m_kind == ControlKind::ToggleButton;
}

KJSVariant KControl::value() const
{
    if (hasItems())
        return listValue();

    KJSVariant result;
    if (m_kind == ControlKind::TextEdit || m_kind == ControlKind::RefEdit) {
        result.SetString(text(Text));
    } else if (isSwitch()) {
        result.SetBool(number(Value) != 0);
    } else {
        // The range may have shrunk since.
        const auto [lowest, highest] = valueRange();
        result.SetInt(std::clamp(number(Value), lowest, highest), VT_I4);
    }
    return result;
}

bool KControl::setValue(KJSVariant value)
{
    if (hasItems())
        return setListValue(value);
    if (m_kind == ControlKind::TextEdit || m_kind == ControlKind::RefEdit)
        return value.CanCoerceTo(VT_BSTR) && setText(Text, value.ToQString());

    if (isSwitch()) {
        if (!value.CanCoerceTo(VT_BOOL))
            return false;
        if (m_kind == ControlKind::OptionButton && value.ToBool())
            switchOffGroup();
        m_data.numbers[Value] = value.ToBool();
        return true;
    }

    const auto [lowest, highest] = valueRange();
    if (!value.CanCoerceTo(VT_I4) || value.ToI4() < lowest || value.ToI4() > highest)
        return false;
    m_data.numbers[Value] = value.ToI4();
    return true;
}

std::pair<std::int64_t, std::int64_t> KControl::valueRange() const
{
    if (m_kind == ControlKind::MultiPage)
        return {0, std::max<std::int64_t>(std::ssize(m_controls) - 1, 0)};
    // Min may be the greater: the control then runs backwards.
    return std::minmax({number(Min), number(Max)});
}

KJSVariant KControl::listValue() const
{
    const ItemList& items = m_data.items;
    const bool isCombo = m_kind == ControlKind::ComboBox;
    const int row = isCombo ? items.find(0, text(Text)) : items.firstSelected();
    const int bound = static_cast<int>(number(BoundColumn));

    KJSVariant result;
    if (row != ItemList::kNoRow && bound == kBoundToRow)
        result.SetI4(row);
    else if (row != ItemList::kNoRow)
        result.SetString(items.cell(row, bound - 1));
    else if (isCombo)
        result.SetString(text(Text));
    else
        result.SetInt(0, VT_NULL);
    return result;
}

bool KControl::setListValue(KJSVariant& value)
{
    if (value.vt == VT_NULL)
        return chooseRow(ItemList::kNoRow, {});
    if (!value.CanCoerceTo(VT_BSTR))
        return false;

    const QString wanted = value.ToQString();
    if (const int bound = static_cast<int>(number(BoundColumn)); bound != kBoundToRow)
        return chooseRow(m_data.items.find(bound - 1, wanted), wanted);
    const bool isRow = value.CanCoerceTo(VT_I4) && m_data.items.has(value.ToI4());
    return chooseRow(isRow ? value.ToI4() : ItemList::kNoRow, wanted);
}

// Where no row has `text`, a combo box shows it all the same. A list box cannot, unless it is empty.
bool KControl::chooseRow(int row, const QString& text)
{
    if (m_kind == ControlKind::ComboBox)
        return setText(Text, row == ItemList::kNoRow ? text : m_data.items.cell(row, 0));
    if (row == ItemList::kNoRow && !text.isEmpty())
        return false;
    m_data.items.selectOnly(row);
    return true;
}

// A group with a name spans the form. The buttons without one are a group in each container.
void KControl::switchOffGroup()
{
    const QString group = text(GroupName);
    KControl* scope = m_container;
    while (scope && scope->m_container && !group.isEmpty())
        scope = scope->m_container;
    if (scope)
        scope->switchOffOptions(group);
}

void KControl::switchOffOptions(const QString& group)
{
    for (const ComPtr<KControl>& control : m_controls) {
        if (control->m_kind == ControlKind::OptionButton && control->number(Value)
            && control->text(GroupName) == group)
            control->setNumber(Value, false);
        if (!group.isEmpty())
            control->switchOffOptions(group);
    }
}
