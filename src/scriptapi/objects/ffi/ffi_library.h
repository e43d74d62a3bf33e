#pragma once

#include "scriptapi/objects/method_call.h"

#include <suite/library.h>

struct IKJSIDE;

// "FfiLibrary". What it loads stays loaded, so a function outlives the object that it came from.
class KFfiLibrary : public IUnknown
{
public:
    static void GetProperties(void* object, const JSContextEnv& context, JSApiGetter& getter,
                              JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

    HRESULT QueryInterface(const IID& iid, void** object) override;

    // Finds the file, asks the user, and only then opens it. The suite's own libraries are refused unasked.
    HRESULT Load(const QString& name, QString& errorText);

protected:
    explicit KFfiLibrary(IKJSIDE* host) : m_host(host) {}

private:
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                       JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                                       KJSVariant& error);

    vrx::ksafe::KLibrary m_loader;
    IKJSIDE* m_host;
};
