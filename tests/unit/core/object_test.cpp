#include "unit/core/model.h"

#include <random>

using CoreObject = ModelTest;

TEST_F(CoreObject, AnswersItsOwnInterfacesOnly)
{
    const ComPtr<Thing> thing = make("a");
    EXPECT_EQ(Query<IUnknown>(thing.get()).get(), thing.get());
    EXPECT_EQ(Query<IKCoreObject>(host.get()).get(), host.get());
    EXPECT_EQ(ApplicationOf(*thing), host.get());

    void* found = &found;
    EXPECT_EQ(thing->QueryInterface(IKApplication::kIid, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(thing->ForwardToRootService(1, 2, 3), E_FAIL);
}

TEST_F(CoreObject, CloseAnnouncesFromTheLeavesUpAndLeavesTheCreatorsReference)
{
    const ComPtr<Things> list = make<Things>("list");
    const ComPtr<Thing> a = make("a");
    const ComPtr<Thing> b = make("b", a.get());
    const ComPtr<Thing> c = make("c", b.get());
    const ComPtr<Thing> d = make("d", a.get());
    list->AddItem(c.get());
    EXPECT_EQ(heard(), "14:b 14:c 14:d 15:c");

    a->Close();
    EXPECT_EQ(heard(), "17:d 17:c 17:b 17:a 16:c");
    for (Thing* const thing : {a.get(), b.get(), c.get(), d.get()}) {
        EXPECT_TRUE(thing->IsClosing() && !thing->HasParent() && thing->HasNoReferences());
        EXPECT_EQ(thing->GetChildCount(), 0);
        EXPECT_EQ(thing->AddRef(), 2);
        thing->Release();
    }
    a->Close();
    EXPECT_EQ(heard(), "");
    a->UnadviseSink(this);
    EXPECT_FALSE(a->AdviseSink(this));
}

TEST_F(CoreObject, LastReleaseRunsTheCascadeWhileTheObjectIsWhole)
{
    struct Hooked : Thing
    {
        void OnDetached() override { ++*detached; }
        int* detached = nullptr;
    };
    int detached = 0;
    ComPtr<Hooked> thing = make<Hooked>("a");
    thing->detached = &detached;

    // One receiver takes a reference for good, beyond the count that marks destruction.
    ComPtr<IKCoreObject> kept;
    thing->SetFilter(0, makeFilter([&](zutNotify& notify) { return kept = notify.sender, true; }).get());
    thing.reset();

    EXPECT_EQ(heard(), "17:a");
    EXPECT_EQ(host->GetChildCount(), 0);
    EXPECT_TRUE(kept->IsClosing());
    kept.reset();
    EXPECT_EQ(detached, 1);
}

TEST_F(CoreObject, SetParentMovesTheChildAndItsReference)
{
    ComPtr<Thing> first = make("first");
    const ComPtr<Thing> second = make("second");
    const ComPtr<Thing> child = make("child", first.get());
    first.reset();
    EXPECT_EQ(heard(), "14:child");

    child->SetParent(second.get());
    EXPECT_EQ(heard(), "17:first");
    EXPECT_EQ(child->GetParent(), second.get());
    EXPECT_EQ(second->GetChildCount(), 1);
}

TEST_F(CoreObject, ReplaysTheLiveTreeToALateFilter)
{
    const ComPtr<Things> list = make<Things>("list");
    const ComPtr<Thing> a = make("a", list.get());
    const ComPtr<Thing> b = make("b", list.get());
    list->AddItem(b.get());
    list->SetFilter(0, makeFilter([&](zutNotify& notify) { return notify.sender != a.get(); }).get());
    list->SetFilter(2, makeFilter([&](zutNotify& notify) { return OnNotify(&notify); }).get());
    list->SetFilter(3, makeFilter([&](zutNotify& notify) { return OnNotify(&notify); }).get());
    heard();

    EXPECT_EQ(host->AnnounceChildren(), S_OK);
    EXPECT_EQ(host->AnnounceItems(), S_OK);
    EXPECT_EQ(heard(), "14:b 15:b");

    host->Close();
    EXPECT_EQ(list->AnnounceChildren(), E_FAIL);
    EXPECT_EQ(list->AnnounceItems(), E_FAIL);
}

namespace {

// Does random things to the model, also from inside every notification.
class Meddler : public IKCoreNotifyFilter
{
public:
    Meddler(Host& host, unsigned seed) : m_host(host), m_random(seed) {}

    void act()
    {
        // Every object is a collection, so that any can hold, and lie below, any other.
        const ComPtr<Things> a = pick();
        const ComPtr<Things> b = pick();
        switch (a && b ? m_random() % 12 : 0) {
        case 0:
        case 1:
        case 2:
            return create(a && !a->IsClosing() ? static_cast<IKCoreObject&>(*a) : m_host);
        case 3:
        case 4:
            // An item is younger than its collection, which keeps activation from going in circles.
            if (m_age[a.get()] < m_age[b.get()] && !a->IsClosing() && !b->IsClosing())
                a->InsertItem(static_cast<int>(m_random() % 3), b.get());
            return;
        case 5:
            return void(a->RemoveItem(a->At(0)));
        case 6:
        case 7:
            return void(a->ActivateInScope());
        case 8:
            return void(m_random() % 2 ? a->AddToSelection(true, nullptr)
                                       : a->SetUnavailable(m_random() % 2));
        case 9:
            return void(a->Close());
        default:
            std::erase(m_owned, a.get());
        }
    }

    void stop()
    {
        m_depth = kMaxDepth;
        m_owned.clear();
    }

    bool OnNotify(zutNotify* notify) override
    {
        if (notify->id == NotifyId::zutDestroy) {
            EXPECT_TRUE(m_destroyed.insert(m_age[notify->sender]).second) << "announced twice";
        }
        if (m_depth < kMaxDepth && m_random() % 2) {
            ++m_depth;
            act();
            --m_depth;
        }
        return m_random() % 8 != 0;
    }

private:
    static constexpr int kMaxDepth = 4;

    ComPtr<Things> pick() { return m_owned.empty() ? nullptr : m_owned[m_random() % m_owned.size()]; }

    void create(IKCoreObject& parent)
    {
        const ComPtr<Things> object = nubo::KComObject<Things>::Create();
        m_age[object.get()] = ++m_created;
        m_owned.push_back(object);
        object->AdviseSink(this);
        object->Init(&parent);
    }

    Host& m_host;
    std::mt19937 m_random;
    std::vector<ComPtr<Things>> m_owned;
    std::map<IKCoreObject*, int> m_age;
    std::set<int> m_destroyed;
    int m_created = 0;
    int m_depth = 0;
};

} // namespace

TEST_F(CoreObject, RandomUseWithMeddlingSinksLeavesNoLiveObject)
{
    const int before = LiveObjectCount();
    for (unsigned seed = 0; seed < 200; ++seed) {
        {
            const ComPtr<Host> root = nubo::KComObject<Host>::Create();
            Meddler meddler(*root, seed);
            for (int step = 0; step < 300; ++step)
                meddler.act();
            meddler.stop();
            root->Close();
        }
        ASSERT_EQ(LiveObjectCount(), before) << "seed " << seed;
    }
}
