#include "support/sink.h"
#include "unit/core/model.h"

class Broadcast : public ModelTest
{
protected:
    bool fire() { return Notify(*host, NotifyId::RunBegins, host.get()); }
    auto note(char name, bool answer = true)
    {
        return [this, name, answer](zutNotify&) { return order += name, answer; };
    }

    std::string order;
};

TEST_F(Broadcast, ReachesSinksInOrderThenFiltersByKeyUntilOneStops)
{
    const ComPtr<Filter> two = makeFilter(note('2'));
    ASSERT_TRUE(host->SetFilter(5, makeFilter(note('5', false)).get()));
    ASSERT_TRUE(host->SetFilter(9, makeFilter(note('9')).get()));
    ASSERT_TRUE(host->SetFilter(2, two.get()));
    EXPECT_FALSE(host->SetFilter(5, two.get()));
    EXPECT_FALSE(host->RemoveFilter(5, two.get()));
    Sink a(*host, note('a'));
    const Sink b(*host, note('b'));
    EXPECT_FALSE(host->AdviseSink(&a));

    EXPECT_FALSE(fire());
    EXPECT_EQ(order, "ab25");
}

TEST_F(Broadcast, SinksComeAndGoMeanwhile)
{
    std::optional<Sink> skipped;
    std::optional<Sink> late;
    const Sink first(*host, [&](zutNotify&) {
        if (skipped) {
            skipped.reset();
            late.emplace(*host, note('l'));
            fire();
        }
    });
    skipped.emplace(*host, note('s'));
    const Sink last(*host, note('z'));

    EXPECT_TRUE(fire());
    EXPECT_EQ(order, "zlzl");
}

TEST_F(Broadcast, SurvivesAFilterThatRemovesFiltersAndReleasesTheObject)
{
    ComPtr<Thing> thing = make("a");
    const auto meddle = [&](zutNotify&) {
        thing->RemoveFilter(1, thing->GetFilter(1));
        thing->RemoveFilter(2, thing->GetFilter(2));
        thing.reset();
        return true;
    };
    thing->SetFilter(1, makeFilter(meddle).get());
    thing->SetFilter(2, makeFilter(note('2')).get());
    thing->SetFilter(3, makeFilter(note('3')).get());

    EXPECT_TRUE(Notify(*thing, NotifyId::RunBegins, thing.get()));
    EXPECT_EQ(heard(), "274:a 17:a");
    EXPECT_EQ(order, "33");
}

TEST_F(Broadcast, CarriesAQuestionAndItsAnswer)
{
    const Sink user(*host, [](zutNotify& notify) {
        auto& box = NotifyCast<NotifyId::MessageBox>(notify);
        *box.arg4 = static_cast<int>(BstrView(box.arg1).size() + box.arg3);
    });
    int answer = 0;
    Notify<NotifyId::MessageBox>(*host, host.get(), MakeBstr(QStringView(u"o\0k", 3)).get(), nullptr, 4U,
                                 &answer);
    EXPECT_EQ(answer, 7);
}

TEST_F(Broadcast, LogsABlockedDestroyAndClosesAllTheSame)
{
    const ComPtr<Thing> thing = make("a");
    const Sink blocker(*thing, note('b', false));
    const Sink skipped(*thing, note('s'));
    thing->Close();

    EXPECT_EQ(order, "b");
    EXPECT_FALSE(thing->HasParent());
    const auto address = reinterpret_cast<quintptr>(static_cast<IKCoreObject*>(thing.get()));
    EXPECT_EQ(host->traces.join('\n'),
              QString("DocInfoTracer: zutDestroy BLOCKED by filter[1/3]='%1' coreObj=%2 skipped=[%1]")
                  .arg(typeid(Sink).name(), QString::number(address, 16)));
}
