#pragma once

// The debugger, as the editor drives it. The IDE root owns it.
//
// A pause is announced on the root as CallFramesChanged, with the run state Paused. The editor goes on with
// Continue(), a step or PrepareRun(), either inside that notification or later from the event loop; the
// script moves once control is back in the engine. The end of a pause is announced the same way, without
// frames.

#include <zodar/inspector.h>

#include <string>
#include <vector>

struct IKHostDocument;
struct IKJSIDE;
struct IKJSModuleCode;
namespace Json {
class Value;
}

struct KZybCallFrame
{
    // An entry without a frame stands between the frames of two nested runs.
    bool IsSeparator() const { return callFrameId.empty() && scriptId.empty(); }

    std::u16string functionName; // empty at the top level and in a function without a name
    std::u16string callFrameId;
    std::u16string scriptId;
    std::int32_t lineNumber = 0; // from 0; in the module if there is one, else in the script
    std::int32_t columnNumber = 0;
    IKJSModuleCode* module = nullptr; // lent; becomes null when the module is deleted
};

// Gets what an evaluated expression writes to the console.
struct IKDebugConsoleSink
{
    virtual void Log(const QString& text) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual void Error(const QString& text) = 0;

protected:
    ~IKDebugConsoleSink() = default;
};

// Whatever needs the engine fails without one.
struct IKDebugger
{
    // Innermost first; empty unless paused.
    virtual const std::vector<KZybCallFrame>* GetCallFrames() = 0;
    // When nothing runs, runs the macro at the cursor of the active module and pauses at its first statement.
    // S_FALSE when there is no such macro, when it has parameters, and while another one runs.
    virtual HRESULT StepInto() = 0;
    // Steps over.
    virtual HRESULT InspectorCommand7() = 0;
    // Steps out.
    virtual HRESULT InspectorCommand8() = 0;
    // Stops whatever runs or is paused, and makes the active project start anew.
    virtual HRESULT PrepareRun() = 0;
    virtual HRESULT Pause() = 0;
    // In the selected frame, if there is one. `options` are EvaluateOption flags. Without a callback, a
    // KDefaultCallback gets the reply; without a sink, the console writes to the editor's output. Both hear
    // all they will before this returns, so they may live on the caller's stack.
    virtual HRESULT Evaluate(const char16_t* expression, int options, IZYBInspectorCallback* callback,
                             IKDebugConsoleSink* sink) = 0;
    // Selects a frame, and moves the cursor of its module there.
    virtual HRESULT ShowCallFrame(int index) = 0;
    virtual int GetSelectedCallFrame() = 0;
    // The location is one of the joined script. The caller frees `*breakpointId`.
    virtual bool SetBreakPointAtLocation(V8LocationBreakPoint* location, BSTR* breakpointId) = 0;
    virtual bool RemoveBreakPoint(const char16_t* breakpointId) = 0;
    // As Evaluate(), among the globals of the document's project.
    virtual HRESULT EvaluateInProject(const char16_t* expression, int options, IKHostDocument* document,
                                      IZYBInspectorCallback* callback, IKDebugConsoleSink* sink) = 0;
    // Ends the pause. S_FALSE when there is none.
    virtual HRESULT Continue() = 0;

protected:
    ~IKDebugger() = default;
};

// Shows the reply to an evaluation: a value in the editor's output, a failure through IZYB::ShowAt.
class ZODAR_API KDefaultCallback : public IZYBInspectorCallback
{
public:
    explicit KDefaultCallback(IKJSIDE* ide);
    KDefaultCallback(const KDefaultCallback& other);
    KDefaultCallback& operator=(const KDefaultCallback& other);

    void OnResponse(const char16_t* json) override;
    void OnError(const char16_t* json) override;
    virtual ~KDefaultCallback();

protected:
    // These two get one of the protocol's remote objects.
    virtual void _OnResponseException(const Json::Value& exception);
    virtual void _OnResponseResult(const Json::Value& result);
    virtual void _OnError(const QString& name, const QString& message);

private:
    IKJSIDE* m_ide;
};
