/*
 * Keeps the state of a form or control as data, in a tree where each container owns its children
 * and a child has a plain pointer back. Only properties that were set are stored; reading any
 * other number falls back on a table of rules, which also gives the range that setNumber()
 * accepts. The Text of a list box is not stored at all but follows the selected row.
 */
#include "control.h"

#include <limits>

namespace {

using enum ControlMember;

// The limits are 64 bits wide, so that a colour such as 4294967295 fits although it is beyond a
// signed 32-bit number.
constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kHighestColour = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kWhite = 0xFFFFFF;
constexpr std::int64_t kAutomatic = -1;

// The initial value answers for a number never set. Both limits are inclusive.
struct NumberRule
{
    ControlMember property;
    std::int64_t initial = 0;
    std::int64_t lowest = 0;
    std::int64_t highest = kHighest;
};

// A number that is not listed starts as 0 and is never negative.
constexpr NumberRule kNumberRules[] = {
    {.property = Left, .lowest = kLowest},
    {.property = Top, .lowest = kLowest},
    {.property = BackColor, .initial = kWhite, .highest = kHighestColour},
    {.property = ForeColor, .highest = kHighestColour},
    {.property = BorderColor, .highest = kHighestColour},
    {.property = Visible, .initial = true},
    {.property = Enabled, .initial = true},
    {.property = TabStop, .initial = true},
    {.property = BackStyle, .initial = true},
    {.property = BoundColumn, .initial = 1, .highest = KControl::kMaxColumns},
    {.property = ColumnCount, .initial = 1, .highest = KControl::kMaxColumns},
    {.property = ListRows, .initial = 8},
    {.property = Min, .lowest = kLowest},
    {.property = Max, .initial = 100, .lowest = kLowest},
    {.property = Orientation, .initial = kAutomatic, .lowest = kAutomatic},
    {.property = SmallChange, .initial = 1},
    {.property = LargeChange, .initial = 1},
    {.property = FontSize, .initial = 9, .lowest = 1},
    {.property = FontWeight, .initial = 400},
};

NumberRule ruleFor(ControlMember property)
{
    const NumberRule* const rule = std::ranges::find(kNumberRules, property, &NumberRule::property);
    // The fallback has the defaults of NumberRule: 0 at first, and from 0 to kHighest.
    return rule == std::end(kNumberRules) ? NumberRule{property} : *rule;
}

} // namespace

KControl::~KControl()
{
    // Someone else may still hold a child, whose pointer back would otherwise lead to freed
    // memory.
    for (const ComPtr<KControl>& control : m_controls)
        control->m_container = nullptr;
}

int KControl::Rename(QString name)
{
    m_name = std::move(name);
    return 0;
}

IKZybControlObject* KControl::GetControl(int index)
{
    return index >= 0 && index < std::ssize(m_controls) ? m_controls[index].get() : nullptr;
}

bool KControl::holdsControls() const
{
    // A page holds controls whatever its type id says; the other kinds go by their type id.
    return m_kind == ControlKind::Page || ScriptType::IsContainer(FindControlKind(m_kind)->typeId);
}

KControl& KControl::addControl(ControlKind kind, const QString& name)
{
    KControl& control = *m_controls.emplace_back(nubo::KComObject<KControl>::Create(kind, name));
    control.m_container = this;
    return control;
}

void KControl::copyFrom(const KControl& source)
{
    m_data = source.m_data;
    // Goes down the whole tree. The copies are added behind the controls already here, and this
    // control keeps its own kind and name.
    for (const ComPtr<KControl>& control : source.m_controls)
        addControl(control->m_kind, control->m_name).copyFrom(*control);
}

void KControl::moveToEnd(bool front)
{
    if (m_container) {
        std::vector<ComPtr<KControl>>& siblings = m_container->m_controls;
        // Those for which the test is true come first, and the rest keep their order. With A, B,
        // C, moving B to the front gives A, C, B, since the last is the front one; moving it to
        // the back gives B, A, C.
        std::stable_partition(siblings.begin(), siblings.end(), [&](const ComPtr<KControl>& control) {
            return (control.get() == this) != front;
        });
    }
}

std::int64_t KControl::number(ControlMember property) const
{
    const auto found = m_data.numbers.find(property);
    if (found != m_data.numbers.end())
        return found->second;
    // A form is hidden until it is shown.
    return property == Visible && m_kind == ControlKind::Dialog ? false : ruleFor(property).initial;
}

bool KControl::setNumber(ControlMember property, std::int64_t number)
{
    const NumberRule rule = ruleFor(property);
    // Refused before anything is stored: a FontSize of 0 is below its lowest value 1, so the old
    // size stays.
    if (number < rule.lowest || number > rule.highest)
        return false;
    m_data.numbers[property] = number;
    // Without multiple selection at most one row may be selected, so the first one stays and the
    // others are dropped.
    if (property == MultiSelect && number == 0)
        m_data.items.selectOnly(m_data.items.firstSelected());
    return true;
}

QString KControl::text(ControlMember property) const
{
    if (property == Text && m_kind == ControlKind::ListBox) {
        // The text is the first column of the first selected row, and empty without a selection.
        const int row = m_data.items.firstSelected();
        return row == ItemList::kNoRow ? QString() : m_data.items.cell(row, 0);
    }
    const auto found = m_data.texts.find(property);
    return found == m_data.texts.end() ? QString() : found->second;
}

bool KControl::setText(ControlMember property, const QString& text)
{
    // Setting the text means choosing the row whose first column has it; nothing goes into
    // m_data.texts.
    if (property == Text && m_kind == ControlKind::ListBox)
        return chooseRow(m_data.items.find(0, text), text);
    m_data.texts[property] = text;
    return true;
}
