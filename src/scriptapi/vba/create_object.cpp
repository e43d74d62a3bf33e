#include "scriptapi/vba/globals.h"

#include "bridge/addons/native_addons.h"
#include "bridge/ipc/connector.h"
#include "core/internals.h"
#include "scriptapi/core/object_types.h"

HRESULT VbaGlobal::CreateObject(JSApiCall* call)
{
    const JSApiArguments& arguments = call->arguments;
    if (arguments.count < 1 || arguments.count > 2 || !call->ide)
        return E_FAIL;

    // Code assistance adds `true`. It wants an add-on's members, and neither a question nor an application.
    const KJSVariant& last = arguments[arguments.count - 1];
    const bool inAnalyzer = last.vt == VT_BOOL && last.boolVal;
    if (arguments.count == 2 && !inAnalyzer)
        return E_FAIL;

    const ComPtr ide(&Internals(*call->ide));
    const QString name = arguments[0].ToQString();
    if (arguments.count == 1 && KIpcHostAppConnector::IsProgId(name)) {
        KIpcHostAppConnector* const connector = ide->GetHostAppConnector();
        if (connector && connector->CreateRemoteObject(name, &call->result, &call->resultType))
            return S_OK;
        call->error = u"CreateObject Fail!";
        return E_FAIL;
    }

    KZybNativeAddons& addons = *ide->GetNativeAddonTable();
    ComPtr<KJSAddonObjWraper> object;
    if (FAILED(addons.Load(addons.GetEntry(name), object.put(), inAnalyzer)))
        return E_FAIL;
    call->result.SetObject(object.get());
    return WrapComObject(object.get(), &call->resultType) ? S_OK : E_FAIL;
}
