#pragma once

#include "analysis/assist/host_environment.h"
#include "scriptapi/core/api_registry.h"
#include "scriptapi/core/root_objects.h"

// Answers the engine from three sources: the library's own globals, the host application's, and the host's
// root objects. The IDE root owns it.
class KZybApiService final : public KZybApi_Mgr, public IKJSAnalyzedService, public IKZybApiServiceEx
{
public:
    // Loads the host's script API library and its root library, where there are any.
    explicit KZybApiService(IKJSIDEInternals& ide);
    ~KZybApiService() override;

    void EnumGlobals(IV8Project* project, IJSPropertyList* sink) override;
    bool GetGlobal(IV8Project* project, const char16_t* name, KJSVariant* result, MemberKind* kind,
                   JSApiObject* type, KJSVariant* error) override;
    bool SetGlobal(IV8Project*, const char16_t* name, JSApiArguments* arguments, KJSVariant* error) override;
    bool CallGlobalFunction(IV8Project*, JSApiCall* call) override;
    bool CheckArguments(const JSSignature* member, JSApiArguments* arguments, KJSVariant* error) override;
    bool ReportError(HRESULT code, const char16_t* name, KJSVariant* error) override;
    bool WrapObject(const KJSVariant* value, JSApiObject* type) override;
    bool GetTypeInfo(int typeId, JSTypeInfo* info) override;
    IZYBCtorContainer* GetCtorContainer() override { return Constructors(); }
    IJSHostService* GetHostService() override { return m_hostService; }

    int ControlTypeId(int controlKind) override;
    bool DescribeControl(IKZybControl* control, JSApiObject* type) override;

    void DeclareGlobals(IKJSProject* project, IJSPropertyList* list) override;
    // Made on first use.
    KJSQELEnvironment* AnalyzerEnvironment();

private:
    struct HostCallbacks
    {
        JSApiGetter getter = nullptr;
        JSApiSetter setter = nullptr;
        JSApiMethod method = nullptr;
    };

    static IJSHostService* LoadHostService(IKCoreObject* application);
    HostCallbacks declareHostGlobals(IJSPropertyList* list) const;
    void DeclareProjectGlobals(IV8Project* project, IJSPropertyList& sink);
    bool getProjectGlobal(IV8Project* project, const char16_t* name, KJSVariant& result, MemberKind& kind,
                          JSApiObject* type);

    IJSHostService* m_hostService;
    ZybPropertyList m_hostGlobals;
    HostCallbacks m_host;
    ZybPropertyList m_rootObjects;
    KZybApi_RootMgr m_rootMgr;
    std::unique_ptr<KJSQELEnvironment> m_analyzerEnvironment;
};
