/*
 * Moves property values between script variants and controls or fonts. GetFormProperty and
 * SetFormProperty deal with the few members that have calls of their own on the control, and hand
 * the others to GetPlainProperty and SetPlainProperty, which also serve fonts directly. These two
 * choose the conversion by the member's value kind, so a member of an existing kind needs no code
 * of its own here. A refused access is reported through MakeMemberAccessError or RefuseFailure.
 */
#include "scriptapi/objects/controls/control_properties.h"

#include "scriptapi/core/type_table.h"
#include "scriptapi/objects/controls/member_access_error.h"

namespace {

// An unknown id gets None, so that both switches on the kind take it to their refusing default, as
// they do a method.
ControlValueKind valueKindOf(ControlMember id)
{
    const ControlMemberInfo* const member = FindControlMember(id);
    return member ? member->kind : ControlValueKind::None;
}

// A value that does not convert is passed as empty, zero or false.
HRESULT store(IKZybProperties& object, ControlMember id, KJSVariant& value)
{
    switch (valueKindOf(id)) {
    case ControlValueKind::Text:
        return object.SetText(id, value.ToQString());
    case ControlValueKind::Integer:
    case ControlValueKind::Position:
    case ControlValueKind::Size:
        return object.SetNumber(id, value.ToI4());
    case ControlValueKind::Colour:
        // A colour is read as unsigned, and what was read must be writable.
        return object.SetNumber(id, value.CanCoerceTo(VT_UI4) ? value.ulVal
                                                              : static_cast<std::uint32_t>(value.ToI4()));
    case ControlValueKind::Boolean:
        return object.SetNumber(id, value.ToBool());
    default:
        return E_NOTIMPL;
    }
}

} // namespace

HRESULT GetPlainProperty(IKZybProperties& object, ControlMember id, KJSVariant& result, KJSVariant& error)
{
    switch (valueKindOf(id)) {
    case ControlValueKind::Text:
        result.SetString(object.GetText(id));
        return S_OK;
    case ControlValueKind::Integer:
        result.SetI4(static_cast<std::int32_t>(object.GetNumber(id)));
        return S_OK;
    // Not narrowed as an Integer is: positions and sizes go out as VT_I8.
    case ControlValueKind::Position:
    case ControlValueKind::Size:
        result.SetInt(object.GetNumber(id), VT_I8);
        return S_OK;
    // The cast drops the sign: a stored -1 reads as 4294967295, not as a negative number.
    case ControlValueKind::Colour:
        result.SetUInt(static_cast<std::uint32_t>(object.GetNumber(id)), VT_UI4);
        return S_OK;
    case ControlValueKind::Boolean:
        result.SetBool(object.GetNumber(id) != 0);
        return S_OK;
    default:
        return MakeMemberAccessError(id, error, MemberAccess::Read);
    }
}

// `store` gives back a bare result code; the member and the kind of access are added here for the
// error.
HRESULT SetPlainProperty(IKZybProperties& object, ControlMember id, KJSVariant& value, KJSVariant& error)
{
    return RefuseFailure(store(object, id, value), id, error, MemberAccess::Write);
}

HRESULT GetFormProperty(IKZybControl& control, ControlMember id, KJSVariant& result, JSApiObject* resultType,
                        KJSVariant& error)
{
    switch (id) {
    case ControlMember::Name:
        result.SetString(control.GetName());
        return S_OK;
    case ControlMember::Font:
        result.SetObject(control.GetFont());
        // The record tells the receiver which type's callbacks serve the returned object.
        DescribeOwnType(ScriptType::Font, resultType);
        return S_OK;
    case ControlMember::Value:
        control.GetValue(result);
        return S_OK;
    case ControlMember::StartUpPosition:
        result.SetI4(control.GetStartUpPosition());
        return S_OK;
    default:
        return GetPlainProperty(control, id, result, error);
    }
}

HRESULT SetFormProperty(IKZybControl& control, ControlMember id, KJSVariant& value, KJSVariant& error)
{
    switch (id) {
    // The control is not asked: a name is refused for writing whatever the type's definition says.
    case ControlMember::Name:
        return MakeMemberAccessError(id, error, MemberAccess::Write);
    case ControlMember::Value:
        return RefuseFailure(control.SetValue(value), id, error, MemberAccess::Write);
    case ControlMember::StartUpPosition:
        return RefuseFailure(control.SetStartUpPosition(value.ToI4()), id, error, MemberAccess::Write);
    default:
        return SetPlainProperty(control, id, value, error);
    }
}
