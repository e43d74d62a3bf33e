#pragma once

#include "core/internals.h"
#include "script/property_list.h"

#include <zodar/api_service.h>

struct IKZybControlObject;

// The globals that the library itself gives to scripts, and the objects it has made for each project's.
class KZybApi_Mgr
{
public:
    explicit KZybApi_Mgr(IKJSIDEInternals& ide);
    virtual ~KZybApi_Mgr() = default;

    IKJSIDEInternals& Ide() const { return m_ide; }
    IKJSProject* FindProject(IV8Project* project) const;

    void SetProjectObject(IV8Project* project, const char16_t* name, KJSVariant value, int typeId);
    void RemoveProjectObjects(IV8Project* project);
    void NotifyAddons(void* argument);

protected:
    struct GlobalFunction
    {
        JSGlobalFunction handler;
        const JSSignature* signature;
    };

    const GlobalFunction* FindGlobalFunction(std::u16string_view name) const;
    bool FindGlobalObject(std::u16string_view name, KJSVariant& result, int* typeId) const;
    bool FindProjectObject(IV8Project* project, std::u16string_view name, KJSVariant& result,
                           int* typeId) const;

    // A form of the project, or else a control of its host document. A name gives the same object each time.
    bool FindProjectDialog(IKJSProject& project, std::u16string_view name, KJSVariant& result, int* typeId);
    // The same names: for the engine, without the forms that are busy; for code assistance, with their types.
    static void ListProjectDialogs(IKJSProject& project, IJSPropertyList& sink);
    static void DeclareProjectDialogs(IKJSProject& project, IJSPropertyList& list);

    // The names of the built-in functions and of the global objects, for the engine.
    void ListOwnGlobals(IJSPropertyList& sink) const;
    // The global objects with their types, for code assistance.
    static void DeclareGlobalObjects(IJSPropertyList* list);

    IZYBCtorContainer* Constructors() { return &m_constructors; }

private:
    struct CtorFuncTable final : IZYBCtorContainer
    {
        const JSConstructor* GetAt(std::size_t index) override;
        std::size_t Count() override;
    };

    struct ProjectObject
    {
        KJSVariant value;
        int typeId;
    };

    static constexpr int kNoMemberId = -1;

    void RegisterGlobalFunctions();
    bool CreateControlObject(IV8Project* project, IKZybControlObject& control, KJSVariant& result,
                             int* typeId);

    std::unordered_map<IV8Project*, NameMap<ProjectObject>> m_projectObjects;
    NameMap<GlobalFunction> m_functions;
    ZybPropertyList m_declarations; // owns the functions' signatures
    IKJSIDEInternals& m_ide;
    CtorFuncTable m_constructors;
};
