#include "bridge/debugger/debugger.h"
#include "bridge/debugger/inspector_json.h"
#include "bridge/debugger/reply_callbacks.h"

#include <zodar/breakpoint.h>

#include <gtest/gtest.h>

TEST(Debugger, RefusesWithoutAnInspector)
{
    KZybDebugger debugger(nullptr, nullptr);
    for (const auto command :
         {&IKDebugger::StepInto, &IKDebugger::InspectorCommand7, &IKDebugger::InspectorCommand8,
          &IKDebugger::PrepareRun, &IKDebugger::Pause, &IKDebugger::Continue})
        EXPECT_EQ((debugger.*command)(), E_FAIL);

    const KZybCallFrameGuard run(&debugger);
    V8LocationBreakPoint location;
    debugger.SetAttached(true);
    debugger.Detach();
    EXPECT_FALSE(debugger.SetBreakPointAtLocation(&location, nullptr));
    EXPECT_FALSE(debugger.RemoveBreakPoint(u"1"));
}

TEST(InspectorReply, AnObjectIdBesideAnExceptionIsTheExceptions)
{
    KGetRemoteObjectIdCallback callback(nullptr);
    callback.OnResponse(uR"({"result":{"result":{"objectId":"1"},"exceptionDetails":{}}})");
    EXPECT_TRUE(callback.objectId.empty());
}

// The location moves to where the engine put the breakpoint, even when it gave no id and so failed.
TEST(InspectorReply, ASetBreakpointReplyMovesTheLocation)
{
    const struct
    {
        const char16_t* reply;
        std::u16string id;
        int line, column;
    } cases[] = {
        {uR"({"result":{"breakpointId":"7","actualLocation":{"lineNumber":4,"columnNumber":2}}})", u"7", 4,
         2},
        {uR"({"result":{"breakpointId":"","actualLocation":{"lineNumber":5,"columnNumber":1}}})", u"", 5, 1},
        {uR"({"result":{"breakpointId":8,"actualLocation":[]}})", u"8", 1, 1},
        {uR"({"result":{"actualLocation":{"lineNumber":"6"}}})", u"", 0, 0},
        {u"{", u"", 1, 1},
    };
    for (const auto& [reply, id, line, column] : cases) {
        V8LocationBreakPoint location{.scriptId = 3, .lineNumber = 1, .columnNumber = 1};
        KSetBreakPointCallback callback(nullptr, location);
        callback.OnResponse(reply);
        EXPECT_EQ(callback.breakpointId, id) << QStringView(reply).toString().toStdString();
        EXPECT_EQ(location.lineNumber, line);
        EXPECT_EQ(location.columnNumber, column);
        EXPECT_EQ(location.scriptId, 3);
    }
}

TEST(InspectorReply, TextAndNumbersReadExactly)
{
    EXPECT_EQ(JsonToString(ParseJson(u"0.1")), u"0.1");
    EXPECT_EQ(JsonToString(ParseJson(uR"("\ufeff\ud83d\ude00\\ud800\udc00")")), u"\uFEFF😀\\ud800\uFFFD");
}
