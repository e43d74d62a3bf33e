#pragma once

#include <zodar/engine.h>

#include <QString>

#include <optional>
#include <vector>

namespace v8 {
class Isolate;
class Value;
template <class T>
class Local;
} // namespace v8

// V8 takes a breakpoint's condition that throws for false, and tells nobody. So each condition reaches V8
// inside a guard, which hands its exception to a function of this object's own. The first one of each
// breakpoint is reported to the project, at the breakpoint's place.
//
// The guard calls nothing that a macro can replace or hide: only a global whose name no script can guess or
// list, which the realms answer to from the start.
class BreakpointConditions
{
public:
    BreakpointConditions();

    // Keeps the place of a new breakpoint, and answers the number that its guard names.
    int watch(const V8ExceptionDetail& place);
    // Where V8 has put the breakpoint.
    void moveTo(int number, int line, int column);
    // What V8 is to evaluate in place of the condition. `syntaxError` is what compiling it alone gave, if it
    // failed.
    QString guard(QStringView condition, const std::optional<QString>& syntaxError, int number) const;

    // The name of the function that a guard calls with its number and the exception.
    const QString& reporterName() const { return m_reporter; }
    void report(v8::Isolate* isolate, int number, v8::Local<v8::Value> exception);

private:
    struct Watched
    {
        V8ExceptionDetail place;
        bool isReported = false;
    };

    Watched* find(int number);

    const QString m_reporter;
    std::vector<Watched> m_watched; // numbered from 1
};
