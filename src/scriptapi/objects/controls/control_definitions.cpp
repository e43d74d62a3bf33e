/*
 * Holds, as data, which members the script types of forms, controls, layouts and fonts have, and
 * which parameters their methods take. The lists are put together from shared groups, once, when
 * DefinitionOf is first called; later calls search the same vector. ControlType turns a definition
 * into declaration rows and into the sets it checks on access, and asks ParametersOf for the
 * parameters of a row. What is declared and what is served are listed apart, so the two views of a
 * type can differ.
 */
#include "scriptapi/objects/controls/control_definitions.h"

namespace {

using enum ControlMember;
using Members = ControlTypeDefinition::Members;

// Keeps order and duplicates, so a member that stands in two added groups would be declared twice.
// `first` is taken by value, which leaves the shared groups unchanged.
Members operator+(Members first, const Members& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The order within `declared` becomes the order of a type's declaration rows. The other lists are
// searched or turned into sets, so their order has no effect.
std::vector<ControlTypeDefinition> defineTypes()
{
    // clang-format off
    const Members place{Name, Left, Top, Width, Height};
    const Members policies{WidthPolicy, HeightPolicy};
    const Members container = Members{Move, ZOrder} + place
        + Members{BackColor, ForeColor, Font, Visible, TabIndex, TabStop} + policies;
    const Members layout = place
        + Members{Visible, Enabled, LayoutLeftMargin, LayoutTopMargin, LayoutRightMargin, LayoutBottomMargin,
                  LayoutSpacing};
    // Includes AutoSize, which `container` lacks. ListBox, ScrollBar and SpinBox take it in with
    // this group and list it as unserved, so it is declared for them but an access is refused.
    const Members control = Members{Move, ZOrder} + place
        + Members{BackColor, ForeColor, Visible, TabIndex, TabStop, Font, AutoSize} + policies;

    // `readOnly` changes the declaration alone; ControlType::set looks at `unwritable`. In Dialog,
    // Caption is declared read-only and a write still passes the access check, while Enabled
    // stands in both lists and a write to it is refused. `undeclared` works the other way:
    // BorderStyle of a Dialog passes the check though no row announces it.
    return {
        {.typeId = ScriptType::Dialog,
         .declared = Members{Move, Show, Hide, Close, Controls} + place
             + Members{BackColor, ForeColor, BorderColor, Caption, Enabled, Font, StartUpPosition},
         .readOnly = {Name, BorderColor, Caption, Enabled},
         .undeclared = {BorderStyle},
         .unwritable = {Enabled},
         .hasExtension = true},
        {.typeId = ScriptType::Frame,
         .declared = container + Members{BorderColor, BorderStyle, Caption, Enabled},
         .readOnly = {Name},
         .hasExtension = true},
        {.typeId = ScriptType::MultiPage,
         .declared = container + Members{Enabled, Value},
         .readOnly = {Name},
         .undeclared = {Caption, BorderStyle, BorderColor},
         .hasExtension = true},
        {.typeId = ScriptType::Page,
         .declared = {Name, Caption, Visible, Index, LayoutType, Enabled},
         .readOnly = {Name},
         .unserved = {Index, LayoutType},
         .hasExtension = true},
        {.typeId = ScriptType::HLayout,
         .declared = Members{Move, ZOrder} + layout,
         .readOnly = {Name},
         .undeclared = policies,
         .hasExtension = true},
        {.typeId = ScriptType::VLayout,
         .declared = Members{Move} + layout,
         .readOnly = {Name},
         .undeclared = policies + Members{ZOrder},
         .hasExtension = true},
        {.typeId = ScriptType::HSpacer, .declared = place + policies, .readOnly = {Name}},

        {.typeId = ScriptType::CheckBox,
         .declared = control + Members{Caption, BackStyle, ControlSource, Enabled, WordWrap, Value, Accelerator}},
        {.typeId = ScriptType::ComboBox,
         .declared = control + Members{AddItem, RemoveItem, Clear, DropDown, ListRows, ListWidth, BackStyle,
             BorderStyle, BorderColor, Text, RowSource, TopIndex, ControlSource, Value, Enabled, BoundColumn,
             MaxLength, ColumnCount, ColumnHeads, ColumnWidths, TextAlign, Accelerator}},
        {.typeId = ScriptType::Label,
         .declared = control + Members{Caption, BackStyle, BorderStyle, BorderColor, Enabled, TextAlign,
             WordWrap, Accelerator}},
        {.typeId = ScriptType::ListBox,
         .declared = control + Members{AddItem, RemoveItem, Clear, Selected, List, ColumnCount, ColumnHeads,
             ColumnWidths, BorderStyle, BorderColor, Text, RowSource, TopIndex, ControlSource, Value, Enabled,
             TextAlign, BoundColumn, MultiSelect},
         .unserved = {AutoSize}},
        {.typeId = ScriptType::OptionButton,
         .declared = control + Members{GroupName, Caption, BackStyle, ControlSource, Value, Enabled, WordWrap,
             Accelerator}},
        {.typeId = ScriptType::PushButton,
         .declared = control + Members{Caption, BackStyle, Enabled, WordWrap, Accelerator}},
        {.typeId = ScriptType::RefEdit,
         .declared = Members{SetFocus} + control + Members{Enabled, MaxLength, TextAlign, WordWrap, BackStyle,
             BorderStyle, BorderColor, PasswordChar, Text, Value}},
        {.typeId = ScriptType::ScrollBar,
         .declared = control + Members{LargeChange, Orientation, Min, Max, SmallChange, ControlSource, Value,
             Enabled},
         .unserved = {AutoSize}},
        {.typeId = ScriptType::SpinBox,
         .declared = control + Members{Min, Max, SmallChange, ControlSource, Value, Enabled},
         .unserved = {AutoSize}},
        {.typeId = ScriptType::TextEdit,
         .declared = control + Members{PasswordChar, BackStyle, BorderStyle, BorderColor, Text, ControlSource,
             Value, Enabled, TextAlign, MaxLength, WordWrap, SetFocus}},
        {.typeId = ScriptType::ToggleButton,
         .declared = control + Members{Caption, BackStyle, ControlSource, Value, WordWrap, TextAlign, Enabled,
             Accelerator}},

        {.typeId = ScriptType::Font,
         .declared = {FontSize, FontName, FontCharset, FontStrikethrough, FontBold, FontItalic, FontWeight,
             FontUnderline}},
    };
    // clang-format on
}

} // namespace

// The vector is built on the first call, while other threads that call wait, and is not changed
// afterwards. The reference therefore stays valid for the rest of the run.
const ControlTypeDefinition& DefinitionOf(int typeId)
{
    static const std::vector<ControlTypeDefinition> definitions = defineTypes();
    return *std::ranges::find(definitions, typeId, &ControlTypeDefinition::typeId);
}

// These rows only announce parameters; the argument counts are checked where the methods run. A
// method without a case here, such as Hide or Clear, gets no rows.
std::vector<ParamRow> ParametersOf(ControlMember method)
{
    constexpr ParamOption kOptional = ParamOption::Optional;
    switch (method) {
    case Move:
        return {{VT_I4, u"nX"},
                {VT_I4, u"nY", kOptional},
                {VT_I4, u"nWidth", kOptional},
                {VT_I4, u"nHeight", kOptional}};
    case ZOrder:
        return {{VT_I4, u"Position"}};
    case Show:
        return {{VT_BOOL, u"prop", kOptional}};
    case Controls:
        return {{VT_BSTR, u"Name"}};
    case AddItem:
        return {{VT_VARIANT, u"strItems"}, {VT_I4, u"nIndex", kOptional}};
    case RemoveItem:
        return {{VT_I4, u"nIndex"}};
    case Selected:
        return {{VT_I4, u"Row"}, {VT_I4, u"Value", kOptional}};
    // `Value` is optional because its presence turns the read of a cell into a write.
    case List:
        return {{VT_I4, u"Row"}, {VT_I4, u"Column", kOptional}, {VT_BSTR, u"Value", kOptional}};
    default:
        return {};
    }
}
