#include <zodar/dialog_objects.h>

#include "scriptapi/objects/controls/control_type.h"

// Each is exported under its own name, which an instance of the template cannot be.
#define ZODAR_DEFINE_DIALOG_OBJECT(Class, typeId)                                                            \
    void Class::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,          \
                              JSApiMethod& method, IJSPropertyList* members)                                 \
    {                                                                                                        \
        getter = GetInMainThread;                                                                            \
        setter = SetInMainThread;                                                                            \
        method = ExecuteInMainThread;                                                                        \
        ControlType::Of<typeId>().declare(members);                                                          \
    }                                                                                                        \
    HRESULT Class::GetInMainThread(bool, const JSContextEnv&, int id, void* object, KJSVariant& result,      \
                                   JSApiObject* resultType, KJSVariant& error)                               \
    {                                                                                                        \
        return ControlType::Of<typeId>().get(id, object, result, resultType, error);                         \
    }                                                                                                        \
    HRESULT Class::SetInMainThread(const JSContextEnv&, int id, void* object, KJSVariant& value,             \
                                   KJSVariant& error)                                                        \
    {                                                                                                        \
        return ControlType::Of<typeId>().set(id, object, value, error);                                      \
    }                                                                                                        \
    HRESULT Class::ExecuteInMainThread(bool, const JSContextEnv&, int id, void* object,                      \
                                       JSApiArguments& arguments, KJSVariant& result,                        \
                                       JSApiObject* resultType, KJSVariant& error)                           \
    {                                                                                                        \
        return ControlType::Of<typeId>().call(id, object, arguments, result, resultType, error);             \
    }

ZODAR_DEFINE_DIALOG_OBJECT(KZybDialog, ScriptType::Dialog)
ZODAR_DEFINE_DIALOG_OBJECT(KZybFrame, ScriptType::Frame)
ZODAR_DEFINE_DIALOG_OBJECT(KZybPage, ScriptType::Page)
ZODAR_DEFINE_DIALOG_OBJECT(KZybMultiPage, ScriptType::MultiPage)
ZODAR_DEFINE_DIALOG_OBJECT(KZybHLayout, ScriptType::HLayout)
ZODAR_DEFINE_DIALOG_OBJECT(KZybVLayout, ScriptType::VLayout)
ZODAR_DEFINE_DIALOG_OBJECT(KZybHSpacer, ScriptType::HSpacer)
ZODAR_DEFINE_DIALOG_OBJECT(KZybVSpacer, ScriptType::HSpacer)
