/*
 * Takes the value that each of the debugger's requests is after out of the reply and leaves it in
 * the callback's fields.
 */
#include "bridge/debugger/reply_callbacks.h"

#include "bridge/debugger/inspector_json.h"

#include <zodar/breakpoint.h>

namespace {

Json::Value resultOf(const char16_t* reply)
{
    // Returned by value, because the member refers into a parsed message that is gone after this
    // line.
    return JsonMember(ParseJson(reply), "result");
}

} // namespace

void KSetBreakpointOnFunctionCallCallback::OnResponse(const char16_t* json)
{
    breakpointId = JsonToString(JsonMember(resultOf(json), "breakpointId"));
}

void KSetBreakPointCallback::OnResponse(const char16_t* json)
{
    const Json::Value result = resultOf(json);
    breakpointId = JsonToString(JsonMember(result, "breakpointId"));
    // Without an actual location the requested one stays as it was.
    if (const Json::Value& actual = JsonMember(result, "actualLocation"); actual.isObject()) {
        m_location.lineNumber = JsonToInt(actual["lineNumber"]);
        m_location.columnNumber = JsonToInt(actual["columnNumber"]);
    }
}

void KGetRemoteObjectIdCallback::OnResponse(const char16_t* json)
{
    const Json::Value result = resultOf(json);
    // For a thrown expression the result describes the thrown value, whose id must not pass for
    // the wanted object.
    if (!JsonMember(result, "exceptionDetails").isObject())
        objectId = JsonToString(JsonMember(JsonMember(result, "result"), "objectId"));
}
