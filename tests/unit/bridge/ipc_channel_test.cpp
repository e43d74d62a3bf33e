#include "bridge/ipc/connect_channel.h"
#include "bridge/ipc/names.h"

#include <gmock/gmock.h>

#include <QCoreApplication>

#include <csignal>

#include <sys/wait.h>

using namespace zybipc;
using namespace std::chrono_literals;

namespace {

// The other process builds the same names on its own.
TEST(IpcNames, AreThoseThatBothSidesBuild)
{
    EXPECT_EQ(ChannelName(4712, "ulx"), "Channel_4712_ulx");
    EXPECT_EQ(SharedMemoryKey(ChannelName(4712, "ulx"), 0), "ShareMemory_Channel_4712_ulx0");
    EXPECT_EQ(SharedMemoryKey(ChannelName(-4712, ""), -3), "ShareMemory_Channel_-4712_-3");

    const std::pair<Event, const char*> events[] = {
        {Event::InitFinished, "Event_InitFinished_4712.3"},
        {Event::Scan, "Event_Scan_9100.3"},
        {Event::Exit, "Event_Exit_9100.3"},
        {Event::Connect, "Event_Connect_4712.3"},
        {Event::Notify, "MPIPC_Event_Notify_4712_9100"},
        {Event::ConnectWait, "MPIPC_Event_ConnectWait_4712.3"},
        {Event::EndExec, "MPIPC_EndExec_9100.3"},
        {Event::LevelNotify, "MPIPC_Event_LevelNotify_4712_9100"},
        {Event::RenderNest, "MPIPC_Event_RenderNest_4712_9100"},
        {Event::Abandon, "MPIPC_Event_Abandon_9100.3"},
    };
    for (const auto& [event, name] : events)
        EXPECT_EQ(EventName(event, {.owner = 4712, .host = 9100, .serial = 3}), name);
}

// Two types share one invoker, which answers the member's text.
void getText(MemberFunction member, const KZybIpcVar*, KZybIpcVar* result, Describer* describer, KZybIpcVar*);

void describeChild(const KZybIpcVar*, IApiTypeInfo* info)
{
    info->SetGetInvoker(getText);
    info->AddFunction(RemoteMemberKind::ReadOnly, u"Own", u"child's", ValueType::String);
}

void describeRoot(const KZybIpcVar*, IApiTypeInfo* info)
{
    info->SetGetInvoker(getText);
    for (const char16_t* name : {u"root's", u"child", u"huge", u"throw", u"slow", u"die"})
        info->AddFunction(RemoteMemberKind::ReadOnly, name, name, ValueType::String)
            ->AddArg(u"a", ValueType::Int);
}

void getText(MemberFunction member, const KZybIpcVar*, KZybIpcVar* result, Describer* describer, KZybIpcVar*)
{
    const QStringView text(static_cast<const char16_t*>(member));
    if (text == u"throw")
        throw std::runtime_error("thrown");
    if (text == u"slow")
        os::NamedEvent("proceed").Wait(60s);
    if (text == u"die")
        raise(SIGKILL);
    *result = text == u"huge" ? KZybIpcVar(QString(3'000'000, u'x')) : KZybIpcVar(text);
    *describer = text == u"child" ? describeChild : nullptr;
}

constexpr auto kCountReleased = static_cast<RequestKind>(100);

struct Root final : IIpcRootObject
{
    void PostToMainThread(void (*function)()) override
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), function, Qt::QueuedConnection);
    }
    void GetName(KZybIpcVar* name) override { name->SetString(u"qel", -1); }
    std::int64_t GetOwnerProcessId() override { return getppid(); }
    std::int32_t GetSerial() override { return 3; }
    Describer GetRootDescriber() override { return describeRoot; }
    void GetRootObject(KZybIpcVar* object) override { object->SetObject(1); }

    bool HandleRequest(IpcMessage* request, IpcMessage* reply) override
    {
        const auto kind = static_cast<RequestKind>(ItemAt(request->items.Items(), RequestItem::Kind).ToInt());
        if (kind == RequestKind::Release)
            released += static_cast<int>(request->items.Item(0)->Bytes().size() / sizeof(std::uint32_t));
        if (kind == kCountReleased)
            reply->items.Append(KZybIpcVar(released));
        return kind == kCountReleased;
    }

    int released = 0;
};

// A channel to a child process that serves Root.
class IpcChannel : public testing::Test
{
protected:
    void SetUp() override
    {
        if ((m_host = fork()) == 0) {
            int count = 0;
            const QCoreApplication application(count, nullptr);
            const os::ProcessWatch owner(getppid(), QCoreApplication::quit);
            Root root;
            RegisterRootObj(&root);
            _exit(QCoreApplication::exec());
        }
        ASSERT_TRUE(channel.InitFinishedEvent().Wait(60s));
        channel.WriteConnectionRecord(m_name, {getpid(), "ulx"}, {m_host, "qel"});
    }

    void TearDown() override
    {
        kill(m_host, SIGKILL);
        waitpid(m_host, nullptr, 0);
    }

    KZybIpcVar ask(RequestKind kind, std::uint32_t key = 0, int member = 0)
    {
        KZybIpcVarList reply;
        const KZybIpcVarList request{
            {ValueType::Object, 1}, KZybIpcVar(int(kind)), {ValueType::RemoteKey, key}, KZybIpcVar(member)};
        EXPECT_EQ(channel.HandleMessage(request, reply), S_OK);
        return ItemAt(reply.Items(), 0);
    }

    static std::uint32_t keyAt(const KZybIpcVar& list, int index)
    {
        return ItemAt(list.Items(), index).GetRemoteObject();
    }

    std::uint32_t rootGetter()
    {
        return keyAt(ask(RequestKind::Describe, keyAt(ask(RequestKind::RootObject), 1)), 0);
    }

    // The value, or else the error.
    std::string get(std::uint32_t invoker, int member, RequestKind kind = RequestKind::Get)
    {
        const KZybIpcVar reply = ask(kind, invoker, member);
        const QStringView value = reply.Items().front().Text();
        return (value.isNull() ? reply.Items().back().Text() : value).toString().toStdString();
    }

private:
    const QString m_name = ChannelName(getpid(), "qel");
    pid_t m_host = 0;

protected:
    KIpcConnectChannel channel{m_name, getpid(), 3};
};

TEST_F(IpcChannel, AKeyNamesOneInvokerOfOneType)
{
    const std::uint32_t root = rootGetter();
    const std::uint32_t child =
        keyAt(ask(RequestKind::Describe, keyAt(ask(RequestKind::Get, root, 1), 1)), 0);
    EXPECT_EQ(get(root, 0), "root's");
    EXPECT_EQ(get(child, 0), "child's");

    for (const std::string& refused : {get(child, 1), get(root, -1), get(0, 0), get(0xDEADBEEF, 0),
                                       get(root, 0, RequestKind::Call), get(root, 0, RequestKind::Put)})
        EXPECT_THAT(refused, testing::HasSubstr("no such member"));
    EXPECT_EQ(ask(RequestKind::Describe, 0xDEADBEEF).Type(), ValueType::String);
}

TEST_F(IpcChannel, ARequestThatFailsLeavesItUsableUntilItIsClosed)
{
    const std::uint32_t root = rootGetter();
    KZybIpcVarList reply;
    EXPECT_EQ(channel.HandleMessage({KZybIpcVar(QString(3'000'000, u'x'))}, reply), E_INVALIDARG);
    EXPECT_THAT(get(root, 2), testing::HasSubstr("too large"));
    EXPECT_THAT(get(root, 3), testing::HasSubstr("exception"));
    EXPECT_EQ(get(root, 0), "root's");
    EXPECT_EQ(channel.State(), ChannelState::Idle);

    channel.SetState(ChannelState::Closed);
    channel.SetState(ChannelState::Connected);
    EXPECT_EQ(channel.HandleMessage(KZybIpcVarList(), reply), E_FAIL);
}

TEST_F(IpcChannel, ARequestInsideAnotherGetsItsOwnReply)
{
    int count = 0;
    const QCoreApplication application(count, nullptr);
    const os::NamedEvent proceed("proceed");
    const std::uint32_t root = rootGetter();

    std::string inner;
    QTimer::singleShot(0, [&] {
        proceed.Set();
        inner = get(root, 0);
        EXPECT_EQ(channel.State(), ChannelState::Connected);
    });
    EXPECT_EQ(get(root, 4), "slow");
    EXPECT_EQ(inner, "root's");
    EXPECT_EQ(channel.State(), ChannelState::Idle);
}

TEST_F(IpcChannel, AHostThatDiesInMidCallClosesIt)
{
    KZybIpcVarList reply;
    const KZybIpcVarList die{
        {}, KZybIpcVar(int(RequestKind::Get)), {ValueType::RemoteKey, rootGetter()}, KZybIpcVar(5)};
    EXPECT_EQ(channel.HandleMessage(die, reply), E_FAIL);
    EXPECT_EQ(channel.State(), ChannelState::Closed);
}

TEST_F(IpcChannel, ReleasesTravelInBatches)
{
    for (std::uint32_t object = 1; object < 2560; ++object)
        channel.QueueRelease(object);
    EXPECT_EQ(ask(kCountReleased).ToInt(), 0);
    channel.QueueRelease(2560);
    EXPECT_EQ(ask(kCountReleased).ToInt(), 2560);
    EXPECT_EQ(ask(kCountReleased).ToInt(), 2560);
}

} // namespace
