#pragma once

#include <zodar/engine.h>

#include <v8.h>

#include <QString>

#include <map>
#include <optional>
#include <vector>

// V8 takes a breakpoint's condition that throws for false, and tells nobody. So each condition reaches V8
// inside a guard, which hands its exception to a function of this object's own. The first one of each
// breakpoint is reported to the project, at the breakpoint's place.
//
// The guard calls nothing that a macro can replace or hide: only a global whose name no script can guess or
// list, which the realms answer to from the start. It calls it as the condition begins and ends too, and a
// promise made meanwhile belongs to the condition: its rejection is reported as the condition's throw.
//
// A breakpoint of several conditions reaches V8 without one, and each guarded condition is evaluated when V8
// pauses there: it pauses where any of them holds.
class BreakpointConditions
{
public:
    BreakpointConditions();
    ~BreakpointConditions();

    // Keeps the place of a new breakpoint, and answers the number that its guard names.
    int watch(const V8ExceptionDetail& place);
    // Where V8 has put the breakpoint.
    void moveTo(int number, int line, int column);
    // What V8 is to evaluate in place of the condition. `syntaxError` is what compiling it alone gave, if it
    // failed.
    QString guard(QStringView condition, const std::optional<QString>& syntaxError, int number) const;

    // The name of the function that a guard calls: with its number as the condition begins, with the number
    // and the exception when it throws, and with the number negated as it ends.
    const QString& reporterName() const { return m_reporter; }
    void report(v8::Isolate* isolate, int number, v8::Local<v8::Value> exception);
    void begin(v8::Isolate* isolate, int number);
    void end(v8::Isolate* isolate);
    // Ends the condition that has run to its end, and reports a promise that it has left rejected unhandled.
    void finish(v8::Isolate* isolate);
    // Reports the rejection of a promise that a condition made; false for any other promise.
    bool reportRejection(v8::Isolate* isolate, v8::Local<v8::Promise> promise, v8::Local<v8::Value> value);

    // The guards of a breakpoint of several conditions, by V8's id of the breakpoint.
    void join(const QString& breakpointId, std::vector<QString> guards);
    void forget(const QString& breakpointId) { m_joined.erase(breakpointId); }
    const std::vector<QString>* joinedAt(const QString& breakpointId) const;

private:
    struct Watched
    {
        V8ExceptionDetail place;
        bool isReported = false;
    };

    struct Made
    {
        v8::Global<v8::Promise> promise; // weak
        int number;
    };

    static void onPromise(v8::PromiseHookType type, v8::Local<v8::Promise> promise, v8::Local<v8::Value>);

    Watched* find(int number);

    const QString m_reporter;
    std::vector<Watched> m_watched; // numbered from 1
    std::map<QString, std::vector<QString>> m_joined;
    std::vector<Made> m_made;
    int m_evaluating = 0;
};
