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

TEST(InspectorReply, TextAndNumbersReadExactly)
{
    EXPECT_EQ(JsonToString(ParseJson(u"0.1")), u"0.1");
    EXPECT_EQ(JsonToString(ParseJson(uR"("\ufeff\ud83d\ude00\\ud800\udc00")")), u"\uFEFF😀\\ud800\uFFFD");
}
