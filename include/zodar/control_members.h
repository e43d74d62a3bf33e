/*
 * Holds two constant tables, one for control kinds and one for their members, each with a lookup
 * that turns a number into its row. FindControlKind scans its table, so the order of rows there is
 * free, while FindControlMember does a binary search and depends on rows sorted by id. A member's
 * row gives the name and the sort of value, and IsFontMember tells from the id alone whether the
 * member belongs to the font object. Nothing here changes at run time, so the row pointers stay
 * valid for the whole program and are not to be freed.
 */
#pragma once

// The numbers and names of control kinds and of their members, which the library and the controls library
// share.

#include <zodar/api_service.h>

#include <algorithm>

// These values cross the boundary to the controls library, for example in CreateDocumentControl
// and CreateCtrlApi, so both sides must be built with the same numbers. Give a new kind an unused
// number rather than renumbering, and add a row to kControlKinds, or FindControlKind answers null
// for it.
enum class ControlKind : std::int32_t {
    Dialog = 7,
    Label = 8,
    TextEdit = 9,
    ComboBox = 10,
    ListBox = 11,
    CheckBox = 12,
    OptionButton = 13,
    ToggleButton = 14,
    Frame = 15,
    PushButton = 16,
    Page = 17,
    MultiPage = 18,
    ScrollBar = 19,
    SpinBox = 20,
    HLayout = 21,
    VLayout = 22,
    HSpacer = 23,
    VSpacer = 24,
    // The numbers are not contiguous: 25 and 26 have no enumerator here, so a loop from the first
    // kind to the last would meet values without a row.
    RefEdit = 27,
};

struct ControlKindInfo
{
    ControlKind kind;
    // Taken from ScriptType, which is a separate set of constants; convert through this row
    // instead of casting the kind.
    int typeId;
    // Narrow text, unlike the member names below, which are UTF-16.
    const char* name;
};

inline constexpr ControlKindInfo kControlKinds[] = {
    {ControlKind::Dialog, ScriptType::Dialog, "Dialog"},
    {ControlKind::Label, ScriptType::Label, "Label"},
    {ControlKind::TextEdit, ScriptType::TextEdit, "TextEdit"},
    {ControlKind::ComboBox, ScriptType::ComboBox, "ComboBox"},
    {ControlKind::ListBox, ScriptType::ListBox, "ListBox"},
    {ControlKind::CheckBox, ScriptType::CheckBox, "CheckBox"},
    {ControlKind::OptionButton, ScriptType::OptionButton, "OptionButton"},
    {ControlKind::ToggleButton, ScriptType::ToggleButton, "ToggleButton"},
    {ControlKind::Frame, ScriptType::Frame, "Frame"},
    {ControlKind::PushButton, ScriptType::PushButton, "PushButton"},
    {ControlKind::Page, ScriptType::Page, "Page"},
    {ControlKind::MultiPage, ScriptType::MultiPage, "MultiPage"},
    {ControlKind::ScrollBar, ScriptType::ScrollBar, "ScrollBar"},
    {ControlKind::SpinBox, ScriptType::SpinBox, "SpinBox"},
    {ControlKind::HLayout, ScriptType::HLayout, "HLayout"},
    {ControlKind::VLayout, ScriptType::VLayout, "VLayout"},
    {ControlKind::HSpacer, ScriptType::HSpacer, "HSpacer"},
    {ControlKind::VSpacer, ScriptType::VSpacer, "VSpacer"},
    {ControlKind::RefEdit, ScriptType::RefEdit, "RefEdit"},
};

// Null for a kind that scripts have no type for.
constexpr const ControlKindInfo* FindControlKind(ControlKind kind)
{
    // The projection compares only the kind of each row. The table is a named array, so the result
    // is a plain pointer into it and does not dangle.
    const ControlKindInfo* const info = std::ranges::find(kControlKinds, kind, &ControlKindInfo::kind);
    // A miss comes back as the end pointer, which must not be read. ControlKind has a fixed
    // underlying type, so a number such as 25 can be cast to it; it matches no row and gives null.
    return info == std::end(kControlKinds) ? nullptr : info;
}

// The ids have gaps, such as 343 and 434, so a number within the range is not necessarily a
// member. FindControlMember tells them apart.
enum class ControlMember : std::int32_t {
    Show = 340,
    Hide = 341,
    Close = 342,
    Controls = 344,
    Move = 346,
    SetFocus = 347,
    AddItem = 351,
    Clear = 352,
    RemoveItem = 353,
    DropDown = 354,
    List = 357,
    Selected = 358,
    Caption = 377,
    Name = 378,
    Left = 379,
    Top = 380,
    Width = 381,
    Height = 382,
    WidthPolicy = 383,
    HeightPolicy = 384,
    BackColor = 385,
    ForeColor = 386,
    Visible = 387,
    TabIndex = 388,
    TabStop = 389,
    BackStyle = 390,
    BorderStyle = 391,
    BorderColor = 392,
    // The font object itself, which is a member of the control. Its id, 393, lies outside the
    // range that IsFontMember tests.
    Font = 393,
    Enabled = 394,
    TextAlign = 395,
    WordWrap = 396,
    AutoSize = 397,
    ZOrder = 398,
    Accelerator = 399,
    Index = 400,
    StartUpPosition = 405,
    Text = 406,
    RowSource = 407,
    ControlSource = 408,
    TopIndex = 409,
    BoundColumn = 410,
    ColumnCount = 411,
    ColumnHeads = 412,
    ColumnWidths = 413,
    ListRows = 414,
    ListWidth = 415,
    MultiSelect = 416,
    Min = 417,
    Max = 418,
    Value = 419,
    Orientation = 420,
    SmallChange = 421,
    LargeChange = 422,
    GroupName = 423,
    PasswordChar = 424,
    MaxLength = 425,
    // The font's members run from here to FontCharset without a gap, 426 to 433. IsFontMember
    // relies on that, so a control's own member must not get a number between them.
    FontSize = 426,
    FontBold = 427,
    FontItalic = 428,
    FontStrikethrough = 429,
    FontName = 430,
    FontUnderline = 431,
    FontWeight = 432,
    FontCharset = 433,
    LayoutType = 435,
    LayoutLeftMargin = 436,
    LayoutTopMargin = 437,
    LayoutRightMargin = 438,
    LayoutBottomMargin = 439,
    // Ids of fixed members must stay below kFirstExtensionMember, 442, or they would collide with
    // the ids given to the controls in a form. After this one only 441 is left before that limit.
    LayoutSpacing = 440,
};

// The ids from here on name the controls that a form or a container holds; see IKZybControlEx.
inline constexpr int kFirstExtensionMember = 442;

// Whether it is a member of a control's font, and not of the control.
constexpr bool IsFontMember(ControlMember member)
{
    // Both ends count: FontSize, 426, and FontCharset, 433, give true, while MaxLength, 425, and
    // LayoutType, 435, give false.
    return member >= ControlMember::FontSize && member <= ControlMember::FontCharset;
}

// Tells a caller how to treat a member before touching it: whether it is called or holds a value,
// and in what form that value travels. IKZybProperties carries values as text or as a 64-bit
// number.
enum class ControlValueKind {
    Method,
    // Index and LayoutType have this kind. They still have rows, so a lookup that succeeds does
    // not prove that there is a value to read.
    None, // declared, but no control holds it
    Text,
    Integer,
    Colour,
    Boolean,
    Position,
    Size,
    Object,
    Variant,
};

struct ControlMemberInfo
{
    ControlMember id;
    // Not unique in the table: Name, 378, and FontName, 430, are both "Name". A search by name
    // must therefore also check IsFontMember to pick the right one.
    const char16_t* name;
    ControlValueKind kind;
};

// In the order of the ids.
inline constexpr ControlMemberInfo kControlMembers[] = {
    {ControlMember::Show, u"Show", ControlValueKind::Method},
    {ControlMember::Hide, u"Hide", ControlValueKind::Method},
    {ControlMember::Close, u"Close", ControlValueKind::Method},
    {ControlMember::Controls, u"Controls", ControlValueKind::Method},
    {ControlMember::Move, u"Move", ControlValueKind::Method},
    {ControlMember::SetFocus, u"SetFocus", ControlValueKind::Method},
    {ControlMember::AddItem, u"AddItem", ControlValueKind::Method},
    {ControlMember::Clear, u"Clear", ControlValueKind::Method},
    {ControlMember::RemoveItem, u"RemoveItem", ControlValueKind::Method},
    {ControlMember::DropDown, u"DropDown", ControlValueKind::Method},
    {ControlMember::List, u"List", ControlValueKind::Method},
    {ControlMember::Selected, u"Selected", ControlValueKind::Method},
    {ControlMember::Caption, u"Caption", ControlValueKind::Text},
    {ControlMember::Name, u"Name", ControlValueKind::Text},
    {ControlMember::Left, u"Left", ControlValueKind::Position},
    {ControlMember::Top, u"Top", ControlValueKind::Position},
    {ControlMember::Width, u"Width", ControlValueKind::Size},
    {ControlMember::Height, u"Height", ControlValueKind::Size},
    {ControlMember::WidthPolicy, u"WidthPolicy", ControlValueKind::Integer},
    {ControlMember::HeightPolicy, u"HeightPolicy", ControlValueKind::Integer},
    {ControlMember::BackColor, u"BackColor", ControlValueKind::Colour},
    {ControlMember::ForeColor, u"ForeColor", ControlValueKind::Colour},
    {ControlMember::Visible, u"Visible", ControlValueKind::Boolean},
    {ControlMember::TabIndex, u"TabIndex", ControlValueKind::Integer},
    {ControlMember::TabStop, u"TabStop", ControlValueKind::Boolean},
    {ControlMember::BackStyle, u"BackStyle", ControlValueKind::Boolean},
    {ControlMember::BorderStyle, u"BorderStyle", ControlValueKind::Boolean},
    {ControlMember::BorderColor, u"BorderColor", ControlValueKind::Colour},
    {ControlMember::Font, u"Font", ControlValueKind::Object},
    {ControlMember::Enabled, u"Enabled", ControlValueKind::Boolean},
    {ControlMember::TextAlign, u"TextAlign", ControlValueKind::Integer},
    {ControlMember::WordWrap, u"WordWrap", ControlValueKind::Boolean},
    {ControlMember::AutoSize, u"AutoSize", ControlValueKind::Boolean},
    {ControlMember::ZOrder, u"ZOrder", ControlValueKind::Method},
    {ControlMember::Accelerator, u"Accelerator", ControlValueKind::Text},
    {ControlMember::Index, u"Index", ControlValueKind::None},
    {ControlMember::StartUpPosition, u"StartUpPostion", ControlValueKind::Integer}, // macros spell it so
    {ControlMember::Text, u"Text", ControlValueKind::Text},
    {ControlMember::RowSource, u"RowSource", ControlValueKind::Text},
    {ControlMember::ControlSource, u"ControlSource", ControlValueKind::Text},
    {ControlMember::TopIndex, u"TopIndex", ControlValueKind::Integer},
    {ControlMember::BoundColumn, u"BoundColumn", ControlValueKind::Integer},
    {ControlMember::ColumnCount, u"ColumnCount", ControlValueKind::Integer},
    {ControlMember::ColumnHeads, u"ColumnHeads", ControlValueKind::Boolean},
    {ControlMember::ColumnWidths, u"ColumnWidths", ControlValueKind::Text},
    {ControlMember::ListRows, u"ListRows", ControlValueKind::Integer},
    {ControlMember::ListWidth, u"ListWidth", ControlValueKind::Integer},
    {ControlMember::MultiSelect, u"MultiSelect", ControlValueKind::Integer},
    {ControlMember::Min, u"Min", ControlValueKind::Integer},
    {ControlMember::Max, u"Max", ControlValueKind::Integer},
    {ControlMember::Value, u"Value", ControlValueKind::Variant},
    {ControlMember::Orientation, u"Orientation", ControlValueKind::Integer},
    {ControlMember::SmallChange, u"SmallChange", ControlValueKind::Integer},
    {ControlMember::LargeChange, u"LargeChange", ControlValueKind::Integer},
    {ControlMember::GroupName, u"GroupName", ControlValueKind::Text},
    {ControlMember::PasswordChar, u"PasswordChar", ControlValueKind::Text},
    {ControlMember::MaxLength, u"MaxLength", ControlValueKind::Integer},
    {ControlMember::FontSize, u"Size", ControlValueKind::Integer},
    {ControlMember::FontBold, u"Bold", ControlValueKind::Boolean},
    {ControlMember::FontItalic, u"Italic", ControlValueKind::Boolean},
    {ControlMember::FontStrikethrough, u"Strikethrough", ControlValueKind::Boolean},
    {ControlMember::FontName, u"Name", ControlValueKind::Text},
    {ControlMember::FontUnderline, u"Underline", ControlValueKind::Boolean},
    {ControlMember::FontWeight, u"Weight", ControlValueKind::Integer},
    {ControlMember::FontCharset, u"Charset", ControlValueKind::Text},
    {ControlMember::LayoutType, u"LayoutType", ControlValueKind::None},
    {ControlMember::LayoutLeftMargin, u"LayoutLeftMargin", ControlValueKind::Integer},
    {ControlMember::LayoutTopMargin, u"LayoutTopMargin", ControlValueKind::Integer},
    {ControlMember::LayoutRightMargin, u"LayoutRightMargin", ControlValueKind::Integer},
    {ControlMember::LayoutBottomMargin, u"LayoutBottomMargin", ControlValueKind::Integer},
    {ControlMember::LayoutSpacing, u"LayoutSpacing", ControlValueKind::Integer},
};
// The binary search below needs this order, so a row put in the wrong place stops the build. Two
// adjacent rows with the same id would still pass, and the lookup would find the first.
static_assert(std::ranges::is_sorted(kControlMembers, {}, &ControlMemberInfo::id));

// Null for an unknown id.
constexpr const ControlMemberInfo* FindControlMember(ControlMember id)
{
    // Finds the first row whose id is not less than the one asked for, which need not be equal to
    // it.
    const ControlMemberInfo* const info =
        std::ranges::lower_bound(kControlMembers, id, {}, &ControlMemberInfo::id);
    // The end test comes first because the end pointer must not be read. Asked for 343, the search
    // stops at Controls, 344, and the ids differ, so the answer is null; asked for 442, it reaches
    // the end, also null.
    return info != std::end(kControlMembers) && info->id == id ? info : nullptr;
}
