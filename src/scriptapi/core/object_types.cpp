#include "scriptapi/core/object_types.h"

#include "scriptapi/core/root_objects.h"
#include "scriptapi/objects/ffi/ffi_pointer.h"

bool WrapComObject(IUnknown* object, JSApiObject* type)
{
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
