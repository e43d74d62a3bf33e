#include "segments.h"

#include <gmock/gmock.h>
#include <suite/com_object.h>
#include <suite/dirs.h>
#include <suite/settings.h>

#include <QTemporaryDir>

namespace {

// Every test ends with as many live objects as it began with.
class LiveObjectCheck : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { m_before = LiveObjectCount(); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        EXPECT_EQ(LiveObjectCount(), m_before) << "The test left live objects behind.";
    }

    int m_before = 0;
};

// Every test ends without a segment that would outlive this process. An earlier process of the same id may
// have left some.
class SegmentCheck : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { m_before = NamedSegmentsMadeHere(); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        EXPECT_EQ(NamedSegmentsMadeHere(), m_before) << "The test left shared memory behind.";
    }

    std::vector<int> m_before;
};

// Every test begins without settings or files of the user, also when several run in one process.
class FreshUser : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo&) override
    {
        vrx::KVersionSettings().clear();
        QDir(vrx::dirs::tarnwellHome()).removeRecursively();
    }
};

} // namespace

int main(int argc, char** argv)
{
    // No test sees the user's settings, files or display, nor those of another test program.
    const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", home.filePath("system").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");

    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LiveObjectCheck);
    testing::UnitTest::GetInstance()->listeners().Append(new SegmentCheck);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshUser);
    return RUN_ALL_TESTS();
}
