/*
 * Turns the library's debugger calls into DevTools protocol requests on the runtime's
 * InspectorSession and hands the JSON replies to callbacks. A request is answered before it
 * returns, so a callback runs inside the call that received it. Expressions run in a paused frame
 * or in a project's context, and both ways first release the objects of the evaluation before.
 * Several conditions of one breakpoint stay with the session, which tests them when V8 pauses
 * there.
 */
#include "inspector.h"

#include <zodar/breakpoint.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The objects that the last evaluation has handed out ids for.
constexpr QStringView kEvaluationGroup = u"evaluation";

QString textOf(QStringView text)
{
    return text.toString();
}

void deliver(const InspectorSession::Reply& reply, IZYBInspectorCallback* callback)
{
    // An empty reply means that no answer came, as when Evaluate's run never reached its request;
    // the callback then hears nothing.
    if (!callback || reply.json.isEmpty())
        return;
    if (reply.isError)
        callback->OnError(Utf16(reply.json));
    else
        callback->OnResponse(Utf16(reply.json));
}

} // namespace

HRESULT Inspector::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IV8Inspector>(this, iid, object);
}

void Inspector::SetBreakpointsActive(bool active)
{
    // The debugger must be started before the request that belongs to it. Switching breakpoints
    // off does not start it.
    if (active)
        session().startDebugger();
    session().request("Debugger.setBreakpointsActive", {{"active", active}});
}

void Inspector::Pause()
{
    // step() also marks the session as stepping, so the next pause is taken without testing
    // breakpoint conditions.
    session().step("Debugger.pause");
}

void Inspector::Resume()
{
    // A plain request, not a step: the next pause has to pass the breakpoint conditions again.
    session().request("Debugger.resume");
}

void Inspector::StepInto(bool breakOnAsyncCall)
{
    session().step("Debugger.stepInto", {{"breakOnAsyncCall", breakOnAsyncCall}});
}

void Inspector::Command7()
{
    session().step("Debugger.stepOver");
}

void Inspector::Command8()
{
    session().step("Debugger.stepOut");
}

void Inspector::EvaluateOnCallFrame(const char16_t* callFrameId, const char16_t* expression, int options,
                                    IZYBInspectorCallback* callback)
{
    if (m_runtime->isStopping())
        return;
    // Whether code compiles does not depend on the frame.
    if (options & EvaluateOption::CompileOnly)
        return Evaluate(nullptr, expression, options, callback);
    QJsonObject parameters = beginEvaluation(expression, options);
    parameters["callFrameId"] = textOf(callFrameId);
    deliver(session().request("Debugger.evaluateOnCallFrame", parameters), callback);
}

void Inspector::SetBreakpoint(const V8LocationBreakPoint* location, IZYBInspectorCallback* callback)
{
    const QJsonObject place{{"scriptId", QString::number(location->scriptId)},
                            {"lineNumber", location->lineNumber},
                            {"columnNumber", location->columnNumber}};
    BreakpointConditions& conditions = session().conditions();
    const QStringList each = SplitConditions(textOf(location->condition));
    int watched = 0;
    std::vector<QString> guards;
    for (const QString& condition : each) {
        if (condition.isEmpty())
            continue;
        // The first condition that is not empty registers the place, and the others share its
        // number. With none it stays 0, and the bookkeeping after the request is skipped.
        if (!watched)
            watched = conditions.watch({.scriptId = location->scriptId,
                                        .lineNumber = location->lineNumber,
                                        .startColumn = location->columnNumber,
                                        .endColumn = location->columnNumber});
        guards.push_back(conditions.guard(condition, compileError(condition), watched));
    }
    // V8 takes one condition; those of several are the session's to evaluate.
    const QString condition = guards.size() == 1 ? guards.front() : QString();
    const InspectorSession::Reply reply =
        session().request("Debugger.setBreakpoint", {{"location", place}, {"condition", condition}});
    if (watched && !reply.isError) {
        const QJsonObject result = QJsonDocument::fromJson(reply.json.toUtf8())["result"].toObject();
        const QJsonValue actual = result["actualLocation"];
        // V8 may move a breakpoint to the next position where it can stop, and the watched place
        // has to follow.
        if (actual.isObject())
            conditions.moveTo(watched, actual["lineNumber"].toInt(), actual["columnNumber"].toInt());
        // For two conditions, say a > 1 and b, V8 got an empty one and stops every time, so the
        // session must find both guards by the breakpoint's id. A single guard went to V8 itself
        // and needs no entry.
        if (guards.size() > 1)
            conditions.join(result["breakpointId"].toString(), std::move(guards));
    }
    deliver(reply, callback);
}

void Inspector::SetBreakpointOnFunctionCall(const char16_t* objectId, IZYBInspectorCallback* callback)
{
    deliver(session().request("Debugger.setBreakpointOnFunctionCall", {{"objectId", textOf(objectId)}}),
            callback);
}

void Inspector::RemoveBreakpoint(const char16_t* breakpointId, IZYBInspectorCallback* callback)
{
    session().conditions().forget(textOf(breakpointId));
    deliver(session().request("Debugger.removeBreakpoint", {{"breakpointId", textOf(breakpointId)}}),
            callback);
}

// Gives the parameters of the Debugger.paused event while a script is held, otherwise null. The
// caller owns the string and has to free it.
void Inspector::GetPausedState(BSTR* json)
{
    *json = session().isPaused() ? MakeBstr(session().pausedEvent()).release() : nullptr;
}

void Inspector::Enable(bool enabled)
{
    session().enable(enabled);
}

void Inspector::Evaluate(IV8Project* project, const char16_t* expression, int options,
                         IZYBInspectorCallback* callback)
{
    // A null project means the implicit one. The cast is unchecked, so any other must be an
    // EngineProject.
    auto* const target = static_cast<EngineProject*>(project ? project : m_runtime->implicitProject());
    const std::shared_ptr<Realm> realm = target ? target->realm() : nullptr;
    if (!realm)
        return;

    // Filled during the run but delivered after it, once the heap check has passed; if that check
    // throws, the callback is not called.
    InspectorSession::Reply reply;
    realm->run(nullptr, [&] {
        const int contextId = v8_inspector::V8ContextInfo::executionContextId(realm->context());
        // Compiling executes nothing, so the built-in scripts are not run first, and the ids from
        // the last evaluation stay valid.
        if (options & EvaluateOption::CompileOnly) {
            reply = session().request("Runtime.compileScript", {{"expression", textOf(expression)},
                                                                {"sourceURL", QString()},
                                                                {"persistScript", false},
                                                                {"executionContextId", contextId}});
            return;
        }
        realm->runBuiltinScripts();
        QJsonObject parameters = beginEvaluation(expression, options);
        parameters["contextId"] = contextId;
        reply = session().request("Runtime.evaluate", parameters);
    });
    m_runtime->throwIfHeapExhausted();
    deliver(reply, callback);
}

void Inspector::TerminateExecution()
{
    // With no script executing this does nothing, so no stop is left over for a later run.
    if (m_runtime->isExecuting())
        m_runtime->stop();
}

// Can read the result from a local callback because the reply is delivered before Evaluate
// returns. No value means that the code compiled, or that no realm or reply was there to tell.
std::optional<QString> Inspector::compileError(const QString& code)
{
    struct Compilation final : IZYBInspectorCallback
    {
        void OnResponse(const char16_t* json) override
        {
            const QJsonValue details =
                QJsonDocument::fromJson(QStringView(json).toUtf8())["result"]["exceptionDetails"];
            if (!details.isObject())
                return;
            const QString described = details["exception"]["description"].toString();
            // A description may go on with stack lines; only its first, such as SyntaxError:
            // Unexpected end of input, is kept.
            error = (described.isEmpty() ? details["text"].toString() : described).section(u'\n', 0, 0);
        }
        void OnError(const char16_t*) override {}

        std::optional<QString> error;
    } compilation;
    Evaluate(nullptr, Utf16(code), EvaluateOption::CompileOnly | EvaluateOption::Silent, &compilation);
    return compilation.error;
}

// Builds what both ways of evaluating share; the caller adds the frame or context id. Object ids
// from the previous evaluation end here, even if the new expression fails.
QJsonObject Inspector::beginEvaluation(const char16_t* expression, int options) const
{
    session().releaseObjects(kEvaluationGroup);
    return {{"expression", textOf(expression)},
            {"objectGroup", textOf(kEvaluationGroup)},
            {"returnByValue", (options & EvaluateOption::ByValue) != 0},
            {"generatePreview", (options & EvaluateOption::Preview) != 0},
            {"silent", (options & EvaluateOption::Silent) != 0}};
}
