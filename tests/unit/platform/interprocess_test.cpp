#include "support/segments.h"

#include <os/named_event.h>
#include <os/process_watch.h>
#include <os/shared_segment.h>

#include <gmock/gmock.h>

#include <QDir>

#include <thread>

#include <csignal>

#include <sys/wait.h>

using namespace std::chrono_literals;

namespace {

QString namesFolder()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + "/zodar-" + QString::number(geteuid());
}

QStringList names()
{
    return QDir(namesFolder()).entryList(QDir::Files | QDir::System);
}

TEST(NamedEvent, OneWaitTakesAllSetsOfTheFirstEventThatIsSet)
{
    const os::NamedEvent first("first");
    const os::NamedEvent second("second");
    second.Set();
    for (int count = 0; count < 1000; ++count)
        os::NamedEvent("first").Set();

    EXPECT_EQ(os::NamedEvent::WaitForAny({&first, &second}, 0ms).signalled, &first);
    EXPECT_EQ(os::NamedEvent::WaitForAny({&first, &second}, 0ms).signalled, &second);
    EXPECT_TRUE(os::NamedEvent::WaitForAny({&first, &second}, 1ms).timedOut);

    const os::NamedEvent outside("../escape");
    const auto failed = os::NamedEvent::WaitForAny({&outside}, os::NamedEvent::kForever);
    EXPECT_FALSE(failed.signalled || failed.timedOut);
}

TEST(NamedEvent, AWaitThatStaysAwakeTakesSignalsAndKeepsToItsLimit)
{
    const os::NamedEvent event("event");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(os::NamedEvent::WaitForAny({&event}, 1ms, 60s).timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);

    for (const auto& [limit, awake, setAfter] :
         {std::tuple{os::NamedEvent::kForever, 60'000ms, 1ms}, {60'000ms, 1ms, 20ms}}) {
        const std::jthread setter([&event, delay = setAfter] {
            std::this_thread::sleep_for(delay);
            event.Set();
        });
        EXPECT_EQ(os::NamedEvent::WaitForAny({&event}, limit, awake).signalled, &event);
    }
}

TEST(SharedName, WhatAKilledProcessLeftIsPrivateAndBlocksNothing)
{
    const pid_t child = fork();
    if (child == 0) {
        const os::NamedEvent event("event");
        event.Set();
        os::SharedSegment segment;
        if (segment.Create("segment", 4096))
            segment.bytes()[0] = std::byte{1};
        raise(SIGKILL);
    }
    siginfo_t end;
    waitid(P_PID, child, &end, WEXITED | WNOWAIT);
    EXPECT_FALSE(os::IsProcessAlive(child)) << "a zombie";
    EXPECT_TRUE(os::IsProcessAlive(getpid()));
    waitpid(child, nullptr, 0);

    EXPECT_EQ(names(), (QStringList{"event", "segment"}));
    EXPECT_FALSE(QFileInfo(namesFolder()).permissions() & (QFile::ExeGroup | QFile::ExeOther));
    {
        os::SharedSegment created;
        os::SharedSegment attached;
        ASSERT_TRUE(created.Create("segment", 4096));
        EXPECT_FALSE(attached.Attach("segment", 8192));
        ASSERT_TRUE(attached.Attach("segment", 4096));
        EXPECT_EQ(attached.bytes()[0], std::byte{0});
        created.bytes()[0] = std::byte{2};
        EXPECT_EQ(attached.bytes()[0], std::byte{2});
        EXPECT_FALSE(os::NamedEvent("event").Wait(0ms));
    }
    EXPECT_EQ(names(), QStringList());
}

} // namespace

TEST(SharedSegment, IsCreatedAlsoWhenTheSystemsKeyIsInUse)
{
    os::SharedSegment earlier;
    ASSERT_TRUE(earlier.Create("taken", 64));
    earlier.bytes()[0] = std::byte{1};

    os::SharedSegment later;
    ASSERT_TRUE(later.Create("taken", 64));
    later.bytes()[0] = std::byte{2};

    os::SharedSegment peer;
    ASSERT_TRUE(peer.Attach("taken", 64));
    EXPECT_EQ(peer.bytes()[0], std::byte{2});
    EXPECT_EQ(earlier.bytes()[0], std::byte{1});
}

TEST(SharedSegment, GoesWithAPeerThatIsKilledAfterTheCreatorLeft)
{
    const std::vector before = NamedSegmentsMadeHere();
    auto created = std::make_unique<os::SharedSegment>();
    ASSERT_TRUE(created->Create("segment", 64));
    const os::NamedEvent attached("attached");
    const pid_t peer = fork();
    if (peer == 0) {
        os::SharedSegment segment;
        if (segment.Attach("segment", 64))
            attached.Set();
        pause();
    }
    ASSERT_TRUE(attached.Wait(60s));
    EXPECT_FALSE(os::SharedSegment().Attach("segment", 64)) << "a third party";
    created.reset();
    kill(peer, SIGKILL);
    waitpid(peer, nullptr, 0);
    EXPECT_EQ(NamedSegmentsMadeHere(), before);
}
