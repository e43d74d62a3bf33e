/*
 * Converts a tree of controls to XML elements and back. Reading goes depth first: each child
 * element becomes an inner control, an item or font properties, and the element's own attributes
 * follow once its children are in place. Attributes that are refused and child elements that do
 * not fit are kept in the control's ControlData, and WriteControl puts them out again beside the
 * properties. The tables of members and kinds give the names for both directions.
 */
#include "control_storage.h"

namespace xml = vrx::xml;

namespace {

constexpr char kControl[] = "control";
constexpr char kKind[] = "kind";
constexpr char kName[] = "name";
constexpr char kFont[] = "Font";
constexpr char kItem[] = "item";
constexpr char kCell[] = "cell";
constexpr char kText[] = "Text";
constexpr char kSelected[] = "Selected";

enum class Owner { Control, Font };

Owner ownerOf(ControlMember property)
{
    return IsFontMember(property) ? Owner::Font : Owner::Control;
}

// Null for a font property on the control's own element, and the reverse. Name is left out too,
// since the caller reads and writes it.
const ControlMemberInfo* findProperty(const QString& name, Owner owner)
{
    const auto found = std::ranges::find_if(kControlMembers, [&](const ControlMemberInfo& member) {
        return name == QStringView(member.name) && ownerOf(member.id) == owner;
    });
    return found == std::end(kControlMembers) || found->id == ControlMember::Name ? nullptr : found;
}

bool readProperty(KControl& control, const ControlMemberInfo& property, const QString& text)
{
    // The variant decides whether the text can be read as the wanted type. Where it cannot, false
    // sends the attribute to the foreign ones instead of storing a made-up number.
    KJSVariant value;
    value.SetString(text);
    switch (property.kind) {
    case ControlValueKind::Text:
        return control.setText(property.id, text);
    case ControlValueKind::Variant:
        return control.setValue(value);
    case ControlValueKind::Boolean:
        return value.CanCoerceTo(VT_BOOL) && control.setNumber(property.id, value.ToBool());
    case ControlValueKind::Integer:
    case ControlValueKind::Colour:
    case ControlValueKind::Position:
    case ControlValueKind::Size:
        return value.CanCoerceTo(VT_I8) && control.setNumber(property.id, value.ToInt64());
    default:
        return false;
    }
}

// Answers the attributes that are no property, or whose value is refused.
Attributes readProperties(const TiXmlElement& element, Owner owner, KControl& control)
{
    Attributes foreign;
    // Each attribute is handled in just one of the two passes: Value in the dependent one, the
    // rest, unknown names included, in the other.
    const auto read = [&](bool dependent) {
        for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute;
             attribute = attribute->Next()) {
            const ControlMemberInfo* const property = findProperty(attribute->Name(), owner);
            const QString text = xml::Attribute(element, attribute->Name());
            if (dependent == (property && property->id == ControlMember::Value)
                && !(property && readProperty(control, *property, text)))
                foreign[attribute->Name()] = text;
        }
    };
    // What a value means depends on the range, the group and the bound column.
    read(false);
    // With BoundColumn="2", Value="S" is searched for in cell 1 of the rows. Read in the first
    // pass, it could be compared with another column, depending on the order of the attributes.
    read(true);
    return foreign;
}

// Of an item or a cell. One written by hand may have it as its content, beside an item's cells.
QString textOf(const TiXmlElement& element, xml::Content read)
{
    if (element.Attribute(kText))
        return xml::Attribute(element, kText);
    return xml::Text(&element, read).value_or(QString());
}

// The item's own text is cell 0 and its cell elements follow from 1: an item "small" with a cell
// "S" gives the row {small, S}.
void readItem(const TiXmlElement& element, ItemList& items)
{
    const xml::Content read = element.Attribute(kText) ? xml::Content::Elements : xml::Content::Both;
    ItemList::Row row{QStringList(textOf(element, read)), xml::BoolAttribute(element, kSelected)};
    for (const TiXmlElement* const cell : xml::ChildElements(element, read))
        row.cells.append(textOf(*cell, xml::Content::Text));
    items.insert(items.count(), std::move(row));
}

const ControlKindInfo* kindOf(const TiXmlElement& element)
{
    const QString name = xml::Attribute(element, kKind);
    const auto found =
        std::ranges::find_if(kControlKinds, [&](const ControlKindInfo& kind) { return name == kind.name; });
    // A dialog cannot stand inside another control. Its element is then kept as a foreign one,
    // like that of an unknown kind.
    return found == std::end(kControlKinds) || found->kind == ControlKind::Dialog ? nullptr : found;
}

void readChild(const TiXmlElement& child, KControl& control)
{
    // A control element that has no known kind, or whose parent holds no controls, matches none of
    // the later tests either and is stored whole at the end.
    const ControlKindInfo* const kind = child.ValueStr() == kControl ? kindOf(child) : nullptr;
    if (kind && control.holdsControls())
        ReadControl(child, control.addControl(kind->kind, xml::Attribute(child, kName)));
    else if (child.ValueStr() == kItem && control.hasItems())
        readItem(child, control.data().items);
    else if (child.ValueStr() == kFont)
        control.data().foreignFontAttributes.merge(readProperties(child, Owner::Font, control));
    else
        control.data().foreignElements.push_back(child);
}

// By attribute name. A property that has been set takes the place of a value that was refused.
Attributes attributesOf(const KControl& control, Owner owner)
{
    const ControlData& data = control.data();
    // The refused values go in first so that add() can overwrite them: Width="wide" is written
    // back as it was until Width is set to 120.
    Attributes attributes = owner == Owner::Font ? data.foreignFontAttributes : data.foreignAttributes;
    const auto add = [&](ControlMember property, const QString& text) {
        if (ownerOf(property) == owner)
            attributes[QStringView(FindControlMember(property)->name).toString().toStdString()] = text;
    };
    for (const auto& [property, text] : data.texts)
        add(property, text);
    for (const auto& [property, number] : data.numbers) {
        // The Value of a switch is stored as 0 or 1 but is no Boolean member, so it needs its own
        // test to be written as true or false.
        const bool isBoolean = FindControlMember(property)->kind == ControlValueKind::Boolean
                               || (property == ControlMember::Value && control.isSwitch());
        add(property, isBoolean ? QString(number ? "true" : "false") : QString::number(number));
    }
    return attributes;
}

void writeAttributes(const Attributes& attributes, TiXmlElement& element)
{
    for (const auto& [name, text] : attributes)
        xml::SetAttribute(element, name.c_str(), text);
}

void writeItem(const ItemList::Row& row, TiXmlElement& element)
{
    // value(0) is an empty string for a row without cells, where an index would be out of range.
    xml::SetAttribute(element, kText, row.cells.value(0));
    if (row.selected)
        xml::SetBoolAttribute(element, kSelected, true);
    for (const QString& cell : row.cells.mid(1))
        xml::SetAttribute(xml::AppendElement(element, kCell), kText, cell);
}

} // namespace

void ReadControl(const TiXmlElement& element, KControl& control)
{
    // First, since a value may name an item or a page.
    for (const TiXmlElement* const child : xml::ChildElements(element))
        readChild(*child, control);

    ControlData& data = control.data();
    data.foreignAttributes = readProperties(element, Owner::Control, control);
    // Kind and name are no properties here, so they came back as foreign. Left there, they would
    // overwrite the current name that the container writes before it calls WriteControl, and undo
    // a Rename(). A form has no such container, so on its element they stay foreign.
    if (control.GetKind() != ControlKind::Dialog) {
        data.foreignAttributes.erase(kKind);
        data.foreignAttributes.erase(kName);
    }
}

void WriteControl(KControl& control, TiXmlElement& element)
{
    writeAttributes(attributesOf(control, Owner::Control), element);
    if (const Attributes font = attributesOf(control, Owner::Font); !font.empty())
        writeAttributes(font, xml::AppendElement(element, kFont));
    for (const ItemList::Row& row : control.data().items.rows())
        writeItem(row, xml::AppendElement(element, kItem));

    for (const ComPtr<KControl>& inner : control.controls()) {
        TiXmlElement& child = xml::AppendElement(element, kControl);
        child.SetAttribute(kKind, FindControlKind(inner->GetKind())->name);
        xml::SetAttribute(child, kName, inner->GetName());
        WriteControl(*inner, child);
    }
    // These go last, wherever they stood among the other children when they were read.
    for (const TiXmlElement& foreign : control.data().foreignElements)
        element.InsertEndChild(foreign);
}
