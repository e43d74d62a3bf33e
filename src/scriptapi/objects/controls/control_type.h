#pragma once

#include "scriptapi/objects/controls/member_access_error.h"

#include <zodar/member_table.h>

#include <bitset>

// The script type of a form, of one kind of control, or of a font: what it declares and what it serves.
class ControlType
{
public:
    template <int kTypeId>
    static const ControlType& Of()
    {
        static const ControlType type(kTypeId);
        return type;
    }

    void declare(IJSPropertyList* list) const { DeclareMembers(list, m_rows); }
    HRESULT get(int id, void* object, KJSVariant& result, JSApiObject* resultType, KJSVariant& error) const;
    HRESULT set(int id, void* object, KJSVariant& value, KJSVariant& error) const;
    HRESULT call(int id, void* object, JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                 KJSVariant& error) const;

private:
    using MemberSet = std::bitset<kFirstExtensionMember>;

    explicit ControlType(int typeId);

    bool serves(int id, MemberAccess access) const;

    bool m_hasExtension;
    std::vector<MemberRow> m_rows;
    MemberSet m_served;
    MemberSet m_unwritable;
};

// The callbacks of a control or a font. Those of forms and containers are public: see dialog_objects.h.
template <int kTypeId>
struct KZybControlType
{
    static void GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                              JSApiMethod& method, IJSPropertyList* members)
    {
        getter = GetInMainThread;
        setter = SetInMainThread;
        method = ExecuteInMainThread;
        ControlType::Of<kTypeId>().declare(members);
    }

    static HRESULT GetInMainThread(bool, const JSContextEnv&, int id, void* object, KJSVariant& result,
                                   JSApiObject* resultType, KJSVariant& error)
    {
        return ControlType::Of<kTypeId>().get(id, object, result, resultType, error);
    }

    static HRESULT SetInMainThread(const JSContextEnv&, int id, void* object, KJSVariant& value,
                                   KJSVariant& error)
    {
        return ControlType::Of<kTypeId>().set(id, object, value, error);
    }

    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int id, void* object,
                                       JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                                       KJSVariant& error)
    {
        return ControlType::Of<kTypeId>().call(id, object, arguments, result, resultType, error);
    }
};

using KZybPushButton = KZybControlType<ScriptType::PushButton>;
using KZybLabel = KZybControlType<ScriptType::Label>;
using KZybTextEdit = KZybControlType<ScriptType::TextEdit>;
using KZybComboBox = KZybControlType<ScriptType::ComboBox>;
using KZybListBox = KZybControlType<ScriptType::ListBox>;
using KZybCheckBox = KZybControlType<ScriptType::CheckBox>;
using KZybOptionButton = KZybControlType<ScriptType::OptionButton>;
using KZybToggleButton = KZybControlType<ScriptType::ToggleButton>;
using KZybScrollBar = KZybControlType<ScriptType::ScrollBar>;
using KZybSpinBox = KZybControlType<ScriptType::SpinBox>;
using KZybRefEdit = KZybControlType<ScriptType::RefEdit>;
using KZybFont = KZybControlType<ScriptType::Font>;
