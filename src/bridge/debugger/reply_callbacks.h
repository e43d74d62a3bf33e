#pragma once

// The callbacks of the debugger's own requests. Each takes the one value that its request is after; an id
// that stays empty means failure.

#include <zodar/debugger.h>

class KSetBreakpointOnFunctionCallCallback : public KDefaultCallback
{
public:
    using KDefaultCallback::KDefaultCallback;
    void OnResponse(const char16_t* json) override;

    std::u16string breakpointId;
};

// Also moves the location to where the engine has placed the breakpoint.
class KSetBreakPointCallback : public KDefaultCallback
{
public:
    KSetBreakPointCallback(IKJSIDE* ide, V8LocationBreakPoint& location)
        : KDefaultCallback(ide), m_location(location)
    {}
    void OnResponse(const char16_t* json) override;

    std::u16string breakpointId;

private:
    V8LocationBreakPoint& m_location;
};

class KGetRemoteObjectIdCallback : public KDefaultCallback
{
public:
    using KDefaultCallback::KDefaultCallback;
    void OnResponse(const char16_t* json) override;

    std::u16string objectId;
};

class KRemoveBreakPointCallback final : public IZYBInspectorCallback
{
public:
    void OnResponse(const char16_t*) override { done = true; }
    void OnError(const char16_t*) override { done = true; }

    bool done = false;
};
