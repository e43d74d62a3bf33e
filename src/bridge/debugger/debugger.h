#pragma once

#include <com/com_ptr.h>
#include <zodar/debugger.h>
#include <zodar/module.h>

// The debugger's client of the engine's inspector. The root passes on what the engine reports; projects tell
// it when their runs begin and end.
class KZybDebugger final : public IKDebugger, private IKCoreNotifyFilter
{
public:
    // `inspector` is null without an engine.
    KZybDebugger(IV8Inspector* inspector, IKJSIDE* ide);
    KZybDebugger(const KZybDebugger&) = delete;
    KZybDebugger& operator=(const KZybDebugger&) = delete;
    ~KZybDebugger() override;

    const std::vector<KZybCallFrame>* GetCallFrames() override { return &m_frames; }
    HRESULT StepInto() override;
    HRESULT InspectorCommand7() override;
    HRESULT InspectorCommand8() override;
    HRESULT PrepareRun() override;
    HRESULT Pause() override;
    HRESULT Evaluate(const char16_t* expression, int options, IZYBInspectorCallback* callback,
                     IKDebugConsoleSink* sink) override;
    HRESULT ShowCallFrame(int index) override;
    int GetSelectedCallFrame() override { return m_selectedFrame; }
    bool SetBreakPointAtLocation(V8LocationBreakPoint* location, BSTR* breakpointId) override;
    bool RemoveBreakPoint(const char16_t* breakpointId) override;
    HRESULT EvaluateInProject(const char16_t* expression, int options, IKHostDocument* document,
                              IZYBInspectorCallback* callback, IKDebugConsoleSink* sink) override;
    HRESULT Continue() override;

    // The engine's paused event; null when the script has resumed.
    void OnPaused(const char16_t* json);
    void OnConsoleMessage(const char16_t* json);
    // Removes the breakpoint by which a step from idle stops.
    void FlushPendingText();
    // Whether a step from idle is still to stop.
    void SetSuspended(bool breakAtStart) { m_breakAtStart = breakAtStart; }
    // Whether breakpoints and `debugger` statements pause.
    void SetAttached(bool active);
    // The outermost run has ended.
    void Detach();
    // Makes a step from idle stop in the macro at the cursor, as soon as the engine knows that macro.
    bool SyncWithProject();

private:
    friend class KZybCallFrameGuard;

    // False when nothing is paused, and so nothing was pushed.
    bool PushCallFrameCount();
    bool GetRemoteObjectId(IV8Project* project, const char16_t* expression, std::u16string* objectId);
    bool SetBreakpointOnFunctionCall(IV8Project* project, const char16_t* functionName,
                                     std::u16string* breakpointId);

    bool OnNotify(zutNotify* notify) override;
    template <class Request>
    HRESULT evaluate(IZYBInspectorCallback* callback, IKDebugConsoleSink* sink, Request request);
    void appendFrame(const Json::Value& entry);
    void clearFrames();
    const KZybCallFrame* frameAt(int index) const;
    IKJSFunction* functionAtCursor() const;

    ComPtr<IV8Inspector> m_inspector;
    int m_selectedFrame = 0;
    KDefaultCallback m_defaultCallback;
    std::vector<KZybCallFrame> m_frames;
    std::vector<std::uint32_t> m_savedFrameCounts;
    bool m_breakpointsActive = false;
    bool m_breakAtStart = false;
    std::u16string m_pendingBreakpointId;
    IKDebugConsoleSink* m_consoleSink = nullptr;
    IKJSIDE* m_ide;
    // The modules of the frames, whose deletion this object listens for.
    std::vector<ComPtr<IKJSModuleCode>> m_watchedModules;
};

// Stands around every run of script code. One that begins during a pause marks where its own frames start.
class KZybCallFrameGuard
{
public:
    explicit KZybCallFrameGuard(KZybDebugger* debugger)
        : m_debugger(debugger && debugger->PushCallFrameCount() ? debugger : nullptr)
    {}
    KZybCallFrameGuard(const KZybCallFrameGuard&) = delete;
    KZybCallFrameGuard& operator=(const KZybCallFrameGuard&) = delete;

    ~KZybCallFrameGuard()
    {
        if (m_debugger)
            m_debugger->m_savedFrameCounts.pop_back();
    }

private:
    KZybDebugger* m_debugger; // null when it pushed no count
};
