#include "unit/core/model.h"

#include <random>

class Collection : public ModelTest
{
protected:
    Collection()
    {
        for (Thing* const item : {a.get(), b.get(), c.get()})
            list->AddItem(item);
        heard();
    }

    const ComPtr<Things> list = make<Things>("list");
    ComPtr<Thing> a = make("a");
    ComPtr<Thing> b = make("b");
    ComPtr<Thing> c = make("c");
};

TEST_F(Collection, RefusalsChangeNothing)
{
    const ComPtr<Thing> stranger = make("x");
    EXPECT_FALSE(list->AddItem(a.get()));
    EXPECT_FALSE(list->AddItem(nullptr));
    EXPECT_FALSE(list->InsertItem(4, stranger.get()));
    EXPECT_FALSE(list->RemoveItem(stranger.get()));
    EXPECT_FALSE(list->MoveItem(stranger.get(), 0));
    EXPECT_FALSE(list->MoveItem(a.get(), 3));
    EXPECT_FALSE(list->DeselectItem(a.get(), nullptr));
    EXPECT_THROW(list->Reserve(0x40000000), std::length_error);
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(a->GetReferenceCount(), 1);
}

TEST_F(Collection, MovesAndRemovesItemsThatOnlyItKeepsAlive)
{
    EXPECT_TRUE(list->MoveItem(a.get(), 2));
    a.reset();
    b.reset();
    list->RemoveAll();
    EXPECT_EQ(heard(), "206:a 16:a 17:a 16:c 16:b 17:b");
}

TEST_F(Collection, TheNearestUnselectedItemSucceedsTheActiveOne)
{
    b->ActivateInScope();
    c->AddToSelection(true, nullptr);
    EXPECT_EQ(heard(), "21:b 23:b 23:c");

    b->Close();
    EXPECT_EQ(heard(), "22:b 21:a 24:b 23:a 17:b 16:b");
    a->SetUnavailable(true);
    EXPECT_EQ(heard(), "22:a 24:a");
    EXPECT_EQ(list->ActiveItem(), nullptr);
    EXPECT_FALSE(a->ActivateInScope());
    c->SetUnavailable(true);
    EXPECT_EQ(heard(), "24:c");
}

TEST_F(Collection, ActivationClimbsToTheRootAndAnnouncesOnlyChanges)
{
    const ComPtr<Things> inner = make<Things>("inner", b.get());
    const ComPtr<Thing> x = make("x", b.get());
    const ComPtr<Thing> y = make("y", b.get());
    inner->AddItem(x.get());
    inner->AddItem(y.get());
    a->ActivateInScope();
    heard();

    x->ActivateInScope();
    EXPECT_EQ(heard(), "22:a 21:x 21:b 24:a 23:b 23:x");
    y->ActivateInScope();
    EXPECT_EQ(heard(), "22:x 21:y 24:x 23:y");
}

TEST_F(Collection, ClosingItDropsItsItemsSilently)
{
    a->ActivateInScope();
    heard();
    list->Close();
    EXPECT_EQ(heard(), "17:list");
    EXPECT_TRUE(a->HasNoReferences());
    EXPECT_EQ(list->ActiveItem(), nullptr);
}

TEST_F(Collection, ItsListAgreesWithAPlainVector)
{
    std::vector<ComPtr<Thing>> pool(60);
    for (ComPtr<Thing>& thing : pool)
        thing = make("");

    std::mt19937 random(1);
    KObjectList objects;
    std::vector<IKCoreObject*> model;
    for (int step = 0; step < 5000; ++step) {
        IKCoreObject* const object = pool[random() % pool.size()].get();
        const auto place = std::find(model.begin(), model.end(), object);
        ASSERT_EQ(objects.indexOf(object), place == model.end() ? -1 : place - model.begin());

        const bool growing = step / 250 % 2 == 0;
        if (random() % 10 >= (growing ? 6U : 1U)) {
            ASSERT_EQ(objects.remove(object), place != model.end());
            if (place != model.end())
                model.erase(place);
        } else if (random() % 20 == 0) {
            const int index = static_cast<int>(random() % (model.size() + 1));
            objects.insert(index, object);
            model.insert(model.begin() + index, object);
        } else {
            objects.append(object);
            model.push_back(object);
        }

        std::vector<IKCoreObject*> listed;
        while (IKCoreObject* const next = objects.at(static_cast<int>(listed.size())))
            listed.push_back(next);
        ASSERT_EQ(listed, model) << "step " << step;
    }
}
