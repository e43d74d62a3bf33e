/*
 * Declares the object through which the library debugs scripts. It keeps no debugging state of its
 * own: each operation goes to the session of the shared Runtime, which also holds the pause and
 * the breakpoint conditions.
 */
#pragma once

#include "engine_project.h"

#include <zodar/inspector.h>

// The library's operations as requests of the DevTools protocol. It may outlive the engine.
class Inspector : public IV8Inspector
{
public:
    explicit Inspector(std::shared_ptr<Runtime> runtime) : m_runtime(std::move(runtime)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override;
    void SetBreakpointsActive(bool active) override;
    void Pause() override;
    void Resume() override;
    void StepInto(bool breakOnAsyncCall) override;
    void Command7() override;
    void Command8() override;
    void EvaluateOnCallFrame(const char16_t* callFrameId, const char16_t* expression, int options,
                             IZYBInspectorCallback* callback) override;
    void SetBreakpoint(const V8LocationBreakPoint* location, IZYBInspectorCallback* callback) override;
    void SetBreakpointOnFunctionCall(const char16_t* objectId, IZYBInspectorCallback* callback) override;
    void RemoveBreakpoint(const char16_t* breakpointId, IZYBInspectorCallback* callback) override;
    void GetPausedState(BSTR* json) override;
    void Enable(bool enabled) override;
    // A null project selects the implicit one. The callback may be null, and it is not called if
    // there is no realm to evaluate in.
    void Evaluate(IV8Project* project, const char16_t* expression, int options,
                  IZYBInspectorCallback* callback) override;
    void TerminateExecution() override;

private:
    // Asked of the runtime on each use, not stored. Even const methods can change the session
    // through it.
    InspectorSession& session() const { return m_runtime->inspector(); }
    QJsonObject beginEvaluation(const char16_t* expression, int options) const;
    // What compiling `code` alone as a script gives, if it fails.
    std::optional<QString> compileError(const QString& code);

    std::shared_ptr<Runtime> m_runtime;
};
