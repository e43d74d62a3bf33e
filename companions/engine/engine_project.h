#pragma once

#include "realm.h"

#include <zodar/script_value.h>

class EngineProject final : public IV8Project, private IV8ExecutionScope
{
public:
    EngineProject(std::shared_ptr<Runtime> runtime, const char16_t* name);
    ~EngineProject() { Detach(); }

    void Destroy() override;
    void Detach() override;
    void Activate() override;
    void Rename(const char16_t* name) override;
    void Reset() override;
    bool Evaluate(const char16_t* expression, VARIANT* result, IZYBExecuteHandle* handle) override;
    int Compile(const char16_t* text, const char16_t* name, IZYBExecuteHandle* handle) override;
    bool RunTopLevel(int scriptId, IProjectHost* host, IZYBExecuteHandle* handle) override;
    void ReleaseScript(int scriptId) override;
    IV8ExecutionScope* GetExecutionScope() override { return this; }
    bool CallFunction(int scriptId, const char16_t* name, VARIANT* arguments, int count, VARIANT* result,
                      IZYBExecuteHandle* handle) override;

    // The realm of its global variables; made on first use. Null once the project is detached.
    std::shared_ptr<Realm> realm();

private:
    void Enter() override { ++m_runs; }
    void Leave() override { m_runs = std::max(m_runs - 1, 0); }
    bool IsActive() override { return m_runs > 0; }

    std::shared_ptr<Realm> makeRealm() const;
    bool deliver(VARIANT* result, IZYBExecuteHandle* handle,
                 const std::function<v8::Local<v8::Value>(Realm&)>& compute);

    std::shared_ptr<Runtime> m_runtime;
    std::shared_ptr<ProjectLink> m_link;
    QString m_name;
    std::shared_ptr<Realm> m_realm;
    // The inspector ties a script to the context that compiled it, so each is compiled in the realm that is
    // to run it. The project's present realm stays until the next Reset().
    std::shared_ptr<Realm> m_scriptRealm;
    v8::Global<v8::Script> m_script;
    // Its owner keeps the script's values that the last result names.
    KJSVariant m_lastResult;
    int m_runs = 0;
};
