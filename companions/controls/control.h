#pragma once

#include "item_list.h"

#include <zodar/controls.h>
#include <zodar/core_object.h>

#include <tinyxml.h>

#include <list>
#include <map>

using Attributes = std::map<std::string, QString>;

// What a control holds, apart from other controls.
struct ControlData
{
    // Only what has been set.
    std::map<ControlMember, std::int64_t> numbers;
    std::map<ControlMember, QString> texts;
    ItemList items;

    // What its stored element held that means nothing here. It is written back as it came.
    Attributes foreignAttributes;
    Attributes foreignFontAttributes;
    std::list<TiXmlElement> foreignElements;
};

// A form or a control of any kind, as data. It owns the controls in it and refers to nothing else, so
// whoever holds one may outlive its form.
class KControl : public KCoreObject<IKZybControlObject>
{
public:
    static constexpr int kMaxColumns = 1024;

    KControl(ControlKind kind, QString name) : m_kind(kind), m_name(std::move(name)) {}

    // IKZybControlObject
    ControlKind GetKind() override { return m_kind; }
    QString GetName() override { return m_name; }
    int Rename(QString name) override;
    IKZybControlObject* GetControl(int index) override;

    bool holdsControls() const;
    bool hasItems() const { return m_kind == ControlKind::ListBox || m_kind == ControlKind::ComboBox; }
    // From the back to the front.
    const std::vector<ComPtr<KControl>>& controls() const { return m_controls; }
    KControl& addControl(ControlKind kind, const QString& name);
    // Takes over the data of `source`, and copies of its controls.
    void copyFrom(const KControl& source);
    void moveToEnd(bool front);

    ControlData& data() { return m_data; }
    const ControlData& data() const { return m_data; }

    // A setter answers false, and changes nothing, for a value that makes no sense.
    std::int64_t number(ControlMember property) const;
    bool setNumber(ControlMember property, std::int64_t number);
    QString text(ControlMember property) const;
    bool setText(ControlMember property, const QString& text);
    KJSVariant value() const;
    bool setValue(KJSVariant value);

    // Whether Value is a state of on or off.
    bool isSwitch() const;

protected:
    ~KControl() override;

private:
    std::pair<std::int64_t, std::int64_t> valueRange() const;
    KJSVariant listValue() const;
    bool setListValue(KJSVariant& value);
    bool chooseRow(int row, const QString& text);
    void switchOffGroup();
    void switchOffOptions(const QString& group);

    const ControlKind m_kind;
    QString m_name;
    ControlData m_data;
    KControl* m_container = nullptr; // null again when that is gone
    std::vector<ComPtr<KControl>> m_controls;
};
