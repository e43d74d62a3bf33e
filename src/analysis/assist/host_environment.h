#pragma once

#include "analysis/inference/object_manager.h"
#include "script/property_hints_list.h"

#include <com/com_ptr.h>
#include <zodar/api_service.h>

#include <unordered_map>

struct IKJSProject;

// The script API service, with what code assistance needs of it besides.
struct IKJSAnalyzedService : IZYBApiService
{
    // Without a project the globals of every script, with one those that it adds.
    virtual void DeclareGlobals(IKJSProject* project, IJSPropertyList* list) = 0;

protected:
    ~IKJSAnalyzedService() = default;
};

// Adds the types and the globals of the host and of the script API to those of the language.
class KJSQELEnvironment final : public KJSLint::KJSEnvironmentBase
{
public:
    explicit KJSQELEnvironment(IKJSAnalyzedService& service);

    bool QueryTypeInfo(KJSLint::ObjectId id, CompletionList& out) override;
    // An id that means nothing gives the prototype of all objects.
    KJSLint::KJSObject* GetObject(KJSLint::ObjectId id) override;
    KJSLint::KJSCustomPrimitive* GetCustomPrimitive(const QString& name, KJSLint::ObjectId id) override
    {
        return CreateCustomPrimitive(name, id);
    }
    KJSLint::KJSScope* GetGlobalScope() override;

    IKJSAnalyzedService& service() const { return m_service; }

private:
    // Empty unless the id is that of a host type with fixed members.
    JSTypeInfo describe(KJSLint::ObjectId id) const;

    IKJSAnalyzedService& m_service;
};

// Turns declared members into values of one manager.
class KJSHostValues
{
public:
    KJSHostValues(IKJSAnalyzedService& service, KJSLint::KJSObjectMgr& mgr) : m_service(service), m_mgr(mgr)
    {}

    // Without a project, the globals of every script.
    void LoadHostMembers(KJSLint::KJSScope& scope, IKJSProject* project);
    // Those that a type declares for `instance`, which may be null. Their values are named `qualifier` +
    // name.
    void defineMembers(KJSLint::KJSObject& object, JSApiGetProperties getProperties, IUnknown* instance,
                       const QString& qualifier = {});
    // Those of a form or of another holder of controls, and of the controls in it.
    void defineControls(KJSLint::KJSObject& object, IUnknown* container);
    // As yet without members.
    KJSLint::KJSObject& createExtensionObject();

private:
    using Hint = KJSPropertyHintsList::Hint;

    // Only a global can be asked for by name, and so have more members than its type.
    enum class Place { Global, Member };

    struct ControlValue
    {
        ComPtr<IUnknown> control; // held, so that no other can take its address
        KJSLint::KJSObject* value;
    };
    using ControlValues = std::unordered_map<IUnknown*, ControlValue>;

    void defineControls(KJSLint::KJSObject& object, IUnknown* container, ControlValues& known);
    KJSLint::KJSPropertyObject* define(KJSLint::KJSObject& object, const Hint& hint, Place place,
                                       const QString& qualifier = {});
    KJSLint::KJSObjectBase* hostPropertyToValue(const JSMemberDescription& member, const QString& name,
                                                Place place);
    KJSLint::KJSObjectBase* ValueForHostType(const QString& name, VARTYPE type, int typeId, Place place,
                                             bool isResult = false);
    KJSLint::KJSObjectBase* valueForPlainType(VARTYPE type);

    IKJSAnalyzedService& m_service;
    KJSLint::KJSObjectMgr& m_mgr;
};
