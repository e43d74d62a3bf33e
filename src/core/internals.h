#pragma once

// What the library's lower folders need of the IDE root and of a project beyond their public interfaces.
// The library makes every such object itself, so Internals() holds for each of them.

#include <zodar/ide.h>
#include <zodar/project.h>

class KIpcHostAppConnector;
class KZybApiService;
class KZybDebugger;
class KZybNativeAddons;
struct IJSHostService;
struct IV8Engine;
struct IV8Project;

// All of it is lent.
struct IKJSIDEInternals : IKJSIDE
{
    virtual IZYB* GetHostInterface() = 0;
    // Loaded on first use; null when there is none, and once the root is closed.
    virtual IV8Engine* GetEngine() = 0;
    virtual IKJSProject* FindProjectById(IV8Project* engineProject) = 0;
    virtual IUnknown* GetHostGlobals() = 0;
    virtual KZybDebugger* GetDebuggerObject() = 0;
    // These three are made on first use.
    virtual KZybApiService* GetApiServiceObject() = 0;
    virtual KZybNativeAddons* GetNativeAddonTable() = 0;
    virtual KIpcHostAppConnector* GetHostAppConnector() = 0;
    // That of the API service; null when there is none, and once the root is closed.
    virtual IJSHostService* GetHostService() = 0;
    // An outermost run begins.
    virtual void CountExecution() = 0;

protected:
    ~IKJSIDEInternals() override = default;
};

struct IKJSProjectInternals : IKJSProject
{
    // Never null: a project keeps its root alive, even when both are closed.
    virtual IKJSIDEInternals* GetIDE() = 0;
    // Null without an engine.
    virtual IV8Project* GetEngineProject() = 0;
    // The module that holds a line of the joined script, which becomes the module's line. Null beyond them.
    virtual IKJSModuleCode* FindModuleByLocation(int* line) = 0;

    KZybApiService* GetApiServiceObject() { return GetIDE()->GetApiServiceObject(); }
    KZybDebugger* GetDebugger() { return GetIDE()->GetDebuggerObject(); }

protected:
    ~IKJSProjectInternals() override = default;
};

inline IKJSIDEInternals& Internals(IKJSIDE& ide)
{
    return static_cast<IKJSIDEInternals&>(ide);
}

inline IKJSIDEInternals& Internals(IZYB& ide)
{
    return Internals(*Query<IKJSIDE>(&ide));
}

inline IKJSProjectInternals& Internals(IKJSProject& project)
{
    return static_cast<IKJSProjectInternals&>(project);
}
