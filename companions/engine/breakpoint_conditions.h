#pragma once

#include <zodar/engine.h>

#include <QString>

#include <vector>

namespace v8 {
class Isolate;
}

// V8 takes a breakpoint's condition that throws for false, and tells nobody. So each condition reaches V8
// inside a guard, which hands its exception to the console under a mark of this object's own. The first one
// of each breakpoint is reported to the project, at the breakpoint's place.
class BreakpointConditions
{
public:
    BreakpointConditions();

    // Keeps the place of a new breakpoint, and answers the number that its guard names.
    int watch(const V8ExceptionDetail& place);
    // Where V8 has put the breakpoint.
    void moveTo(int number, int line, int column);
    // What V8 is to evaluate in place of the condition.
    QString guard(QStringView condition, int number) const;

    // True for the console event of a guard, which nobody else is to hear of.
    bool takeReport(const QString& consoleEvent, v8::Isolate* isolate);

private:
    struct Watched
    {
        V8ExceptionDetail place;
        bool isReported = false;
    };

    Watched* find(int number);

    const QString m_mark;
    std::vector<Watched> m_watched; // numbered from 1
};
