#include "project_test.h"

#include <suite/settings.h>

#include <QDate>

namespace {

using Root = ProjectTest;

struct Handler final : IKShowHandler
{
    bool OnShowRequest(KShowRequest* request) override
    {
        ++asked;
        request->veto = vetoes;
        return !vetoes;
    }

    bool vetoes = false;
    int asked = 0;
};

ComPtr<KHostDocument> newDocument()
{
    return nubo::KComObject<KHostDocument>::Create("Other");
}

// A host's filter that holds the object that it hears, as a view holds its model.
class HoldingFilter : public IKNotifyFilter
{
public:
    explicit HoldingFilter(IKCoreObject& object) : m_object(&object) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IKNotifyFilter>(this, iid, object);
    }
    bool OnNotify(zutNotify*) override { return true; }

private:
    ComPtr<IKCoreObject> m_object;
};

bool SetHoldingFilter(IKCoreObject& object)
{
    return object.SetFilter(7, nubo::KComObject<HoldingFilter>::Create(object).get());
}

} // namespace

TEST_F(Root, IsOneObjectUnderBothInterfacesAndHasEightViewWindows)
{
    EXPECT_EQ(CreateZYB(&host.application(), nullptr, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(Query<IUnknown>(Query<IZYB>(&ide).get()).get(), Query<IUnknown>(&ide).get());

    IKZybViewWindows& views = *ide.GetViewWindows();
    ASSERT_EQ(views.GetCount(), 8);
    EXPECT_EQ(views.GetItem(7)->GetType(), 8);

    const Sink editor(ide, [](zutNotify& notify) {
        if (notify.id == NotifyId::ViewVisibility)
            *NotifyCast<NotifyId::ViewVisibility>(notify).arg1 = 2;
    });
    views.GetItem(0)->SetVisible(1);
    EXPECT_EQ(views.GetItem(0)->IsVisible(), 2);
}

TEST_F(Root, FollowsTheHostsDocuments)
{
    Heard heard(ide, {NotifyId::ProjectOpened, NotifyId::ProjectRenamed});
    IKJSProject* const bare = host.application().OpenDocument(newDocument(), DocumentEvent::OpenedBare);
    EXPECT_THAT(NamesOf(bare->GetModules()), IsEmpty());
    const ComPtr usual(host.application().OpenDocument(newDocument(), DocumentEvent::Opened));
    EXPECT_THAT(NamesOf(usual->GetModules()), ElementsAre("Module1"));
    EXPECT_FALSE(usual->HasContent());

    ide.OnDocumentEvent(bare->GetHost(), DocumentEvent::Opened);
    ide.OnDocumentEvent(bare->GetHost(), DocumentEvent::Renamed);
    EXPECT_THAT(heard.take(),
                ElementsAre(NotifyId::ProjectOpened, NotifyId::ProjectOpened, NotifyId::ProjectRenamed));
    ide.OnDocumentEvent(bare->GetHost(), DocumentEvent::Activated);
    EXPECT_EQ(ide.GetActiveProject(), bare);

    host.close(*usual);
    EXPECT_EQ(ide.GetProjects()->GetCount(), 2);
    EXPECT_EQ(usual->GetFunctions(), nullptr);
    EXPECT_EQ(usual->GetModules()->AddModule(ModuleType::Code, false), nullptr);
    EXPECT_EQ(usual->StartRecording(u"Late", nullptr), E_FAIL);
}

TEST_F(Root, SurvivesAProjectThatIsClosedByWhoeverHearsOfIt)
{
    for (const NotifyId moment : {NotifyId::ObjectInitialised, NotifyId::ProjectOpened}) {
        const Sink closer(ide, [&](zutNotify& notify) {
            if (notify.id == moment)
                notify.sender->Close();
        });
        const ComPtr document = newDocument();
        document->Init(&host.application());
        EXPECT_EQ(ide.OnDocumentEvent(document.get(), DocumentEvent::Opened), E_FAIL);
        EXPECT_EQ(ide.GetProjects()->GetCount(), 1);
    }
}

TEST_F(Root, AsksTheLatestHandlerFirstAndPausesOnlyWithoutAVeto)
{
    Handler first;
    Handler second;
    ide.AddHandler(&first);
    ide.AddHandler(&second);
    ide.AddHandler(&second);
    const auto send = [&](HostCommandId id) {
        const HostCommand command{id, nullptr, u"{}"};
        Query<IZYB>(&ide)->ExecuteCommand(&command);
        return ide.GetRunState();
    };

    second.vetoes = true;
    EXPECT_EQ(send(HostCommandId::Paused), RunState::Idle);
    EXPECT_EQ(first.asked, 0);
    EXPECT_EQ(second.asked, 1);

    ide.RemoveHandler(&second);
    EXPECT_EQ(send(HostCommandId::Paused), RunState::Paused);
    EXPECT_EQ(send(HostCommandId::Resumed), RunState::Idle);

    ide.SetHandlersBlocked(1);
    EXPECT_FALSE(ide.CallHandlers(ShowReason::Pause));
    EXPECT_EQ(first.asked, 1);
    ide.RemoveHandler(&first);
}

TEST_F(Root, ShowsTheEditorOnRequestAndAnnouncesTheProjectsOnlyToANewOne)
{
    ide.EnsureMainWindow();
    ASSERT_NE(ide.GetFilter(IKJSIDE::kMainWindowFilter), nullptr);
    Heard heard(ide, {NotifyId::ProjectOpened, NotifyId::ProjectsAnnounced, NotifyId::EditorShownAtPause,
                      NotifyId::ShowAtRequested, NotifyId::ExecutionDisabled});

    ide.EnsureMainWindow();
    EXPECT_TRUE(Query<IZYB>(&ide)->ShowAt(u"Module1", u"3"));
    EXPECT_FALSE(ide.CheckExecutionDisabled());
    ide.SetExecutionDisabled(true);
    EXPECT_TRUE(ide.CheckExecutionDisabled());
    EXPECT_THAT(heard.take(), ElementsAre(NotifyId::EditorShownAtPause, NotifyId::ShowAtRequested,
                                          NotifyId::ExecutionDisabled));

    addModule().Activate();
    const ComPtr window(ide.GetFilter(IKJSIDE::kMainWindowFilter));
    ide.RemoveFilter(3, window.get());
    std::vector<int> activeModules;
    const Sink editor(ide, [&](zutNotify& notify) {
        if (notify.id == NotifyId::ProjectOpened)
            activeModules.push_back(NotifyCast<NotifyId::ProjectOpened>(notify).arg1);
        if (notify.id == NotifyId::ProjectsAnnounced) {
            EXPECT_EQ(notify.sender, &project);
        }
    });
    ide.EnsureMainWindow();
    EXPECT_NE(ide.GetFilter(IKJSIDE::kMainWindowFilter), nullptr);
    EXPECT_THAT(activeModules, ElementsAre(1));
    EXPECT_THAT(heard.take(), ElementsAre(NotifyId::ProjectOpened, NotifyId::ProjectsAnnounced));
}

TEST_F(Root, AnnouncesOnlyTheOutermostRunAndHoldsItThroughABatch)
{
    IZYBExecTool& tracker = *ide.GetExecTool();
    Heard heard(ide, {NotifyId::RunBegins, NotifyId::RunEnded});
    {
        const ExecutionScope outer(tracker, project);
        const ExecutionScope inner(tracker, project);
        EXPECT_EQ(ide.GetRunState(), RunState::Running);
    }
    EXPECT_THAT(heard.take(), ElementsAre(NotifyId::RunBegins, NotifyId::RunEnded));

    tracker.BeginBatch();
    for (int run = 0; run < 2; ++run)
        const ExecutionScope scope(tracker, project);
    host.close(project);
    EXPECT_TRUE(tracker.IsRunning());
    EXPECT_EQ(tracker.EndBatch(), 0);
    EXPECT_THAT(heard.take(), ElementsAre(NotifyId::RunBegins, NotifyId::RunEnded));
}

TEST(UsageCounters, CountRunsAndShowsAndBeginAgainOnANewDay)
{
    const QString key = vrx::applicationName() + "/zodar";
    const QString today = QDate::currentDate().toString();
    const auto counts = [&] {
        const QVariantMap usage = vrx::config::value(key).toMap();
        return std::tuple(usage["last_report"].toString(), usage["zyb_exec"].toInt(),
                          usage["zyb_show"].toInt());
    };

    vrx::config::setValue(key, QVariantMap{{"last_report", "Mon Jan 1 2001"}, {"zyb_exec", 7}});
    {
        Host host;
        EXPECT_EQ(counts(), std::tuple(today, 0, 0));
        IKJSProject& project = host.open("Book");
        for (int round = 0; round < 3; ++round) {
            const ExecutionScope run(*host.ide().GetExecTool(), project);
            host.ide().ShowIDE();
        }
        EXPECT_EQ(counts(), std::tuple(today, 1, 1));
    }
    const Host sameDay;
    EXPECT_EQ(counts(), std::tuple(today, 3, 1));
}

TEST_F(Root, PrefersTheUsersSettingToTheSystems)
{
    const QString key = "zodar/ZODAR Settings/DisAllowIdRedeclaration";
    IKZYBSettings& settings = *ide.GetSettings();
    vrx::KVersionSettings().remove(key);
    EXPECT_TRUE(settings.GetDisallowIdRedeclaration());

    vrx::KVersionSettings(QSettings::SystemScope).setValue(key, 0);
    EXPECT_FALSE(settings.GetDisallowIdRedeclaration());
    settings.SetDisallowIdRedeclaration(true);
    EXPECT_TRUE(settings.GetDisallowIdRedeclaration());
    EXPECT_EQ(vrx::KVersionSettings().value(key).toString(), "1");
    vrx::KVersionSettings(QSettings::SystemScope).remove(key);
}

TEST(Filter, ThatHoldsItsObjectGoesWhenTheObjectIsClosed)
{
    const auto codeModule = [](IKJSProject& project) {
        return Query<IKJSModuleCode>(project.GetModules()->GetItem(0));
    };
    const std::pair<const char*, std::function<IKCoreObject*(IKJSProject&)>> targets[] = {
        {"project", [](IKJSProject& project) { return &project; }},
        {"module", [&](IKJSProject& project) { return codeModule(project).get(); }},
        {"window", [&](IKJSProject& project) { return codeModule(project)->GetWindow(); }},
        {"code document", [&](IKJSProject& project) { return codeModule(project)->GetDocument(); }},
        {"module collection", [](IKJSProject& project) { return project.GetModules(); }},
    };
    for (const auto& [name, target] : targets) {
        const int before = LiveObjectCount();
        {
            Host host;
            IKJSProject& project = host.open("Book", "<document><codemodule name='A' id='1'><codetext>"
                                                     "function Main() { return [1, 2]; }</codetext>"
                                                     "</codemodule></document>");
            EXPECT_TRUE(SetHoldingFilter(*target(project))) << name;
        }
        EXPECT_EQ(LiveObjectCount(), before) << name;
    }

    // A filter set late would never be released.
    const int before = LiveObjectCount();
    {
        Host host;
        const ComPtr project(&host.open("Book"));
        const ComPtr modules(project->GetModules());
        host.close(*project);
        EXPECT_FALSE(SetHoldingFilter(*project));
        EXPECT_FALSE(SetHoldingFilter(*modules));
    }
    EXPECT_EQ(LiveObjectCount(), before);
}
