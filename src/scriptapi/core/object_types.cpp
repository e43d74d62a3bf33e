#include "scriptapi/core/object_types.h"

#include "bridge/addons/object_wrapper.h"
#include "scriptapi/core/root_objects.h"
#include "scriptapi/core/type_table.h"
#include "scriptapi/objects/ffi/ffi_pointer.h"

bool WrapComObject(IUnknown* object, JSApiObject* type)
{
    if (const ComPtr control = Query<IKZybControl>(object))
        return DescribeControl(control.get(), type);
    if (Query<IKZybFont>(object))
        return DescribeOwnType(ScriptType::Font, type);

    if (const KJSAddonObjWraper* const addon = KJSAddonObjWraper::From(object)) {
        *type = addon->GetType();
        return true;
    }
    const ComPtr wrapper = Query<IJSAddonObjWraper>(object);
    if (const auto* const root = dynamic_cast<KZybStaticJsObj*>(wrapper.get())) {
        *type = {KZybStaticJsObj::ForwardGetProperties, root->GetTypeId()};
        return true;
    }
    if (Query<IJSPointer>(object)) {
        *type = {KFfiPointer::GetProperties, ScriptType::FfiPointer};
        return true;
    }
    return false;
}

bool DescribeControl(IKZybControl* control, JSApiObject* type)
{
    const ControlKindInfo* const kind = control ? FindControlKind(control->GetKind()) : nullptr;
    return kind && DescribeOwnType(kind->typeId, type);
}

int ControlTypeId(ControlKind kind)
{
    const ControlKindInfo* const info = FindControlKind(kind);
    return info ? info->typeId : ScriptType::PushButton;
}
