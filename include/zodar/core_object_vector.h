#pragma once

#include <zodar/core_item_list.h>
#include <zodar/core_object.h>

// A collection's items under their own interface.
template <class Item>
class KCoreObjectVectorBase
{
public:
    IKCoreObjects* GetOwner() const { return m_owner; }

    // Null outside the collection.
    Item* At(int index) const { return static_cast<Item*>(m_list.items().at(index)); }
    // -1 when it is not held.
    int IndexOf(Item* item) const { return m_list.items().indexOf(item); }
    Item* ActiveItem() const { return static_cast<Item*>(m_list.active()); }
    bool IsSelected(Item* item) const { return m_list.isSelected(item); }

    // The first item for which `matches(Item*)` holds, or null.
    template <class Predicate>
    Item* FindItem(Predicate matches) const
    {
        for (int index = 0; Item* const item = At(index); ++index) {
            if (matches(item))
                return item;
        }
        return nullptr;
    }

    // The items as they are now, held: for loops whose body may change the collection.
    std::vector<ComPtr<Item>> Items() const
    {
        std::vector<ComPtr<Item>> items;
        for (int index = 0; Item* const item = At(index); ++index)
            items.emplace_back(item);
        return items;
    }

protected:
    explicit KCoreObjectVectorBase(IKCoreObjects& owner) : m_owner(&owner), m_list(owner) {}
    ~KCoreObjectVectorBase() = default;

    IKCoreObjects* m_owner;
    KCoreItemList m_list;
};

// The one implementation of IKCoreObjects: a model object that holds `Item`s in order, with a selection and
// an active item. The items are not its children.
template <class Interface, class Item>
class KCoreObjectVector : public KCoreObject<Interface>, public KCoreObjectVectorBase<Item>
{
    using Object = KCoreObject<Interface>;
    using KCoreObjectVectorBase<Item>::m_list;

public:
    KCoreObjectVector() : KCoreObjectVectorBase<Item>(static_cast<Interface&>(*this)) {}

    // IKCoreObject
    bool HasNoReferences() override { return false; }
    HRESULT AnnounceItems() override
    {
        if (const HRESULT result = Object::AnnounceItems(); FAILED(result))
            return result;
        for (const ComPtr<IKCoreObject>& item : m_list.items().snapshot()) {
            if (!item->IsClosing())
                this->ReplayToFilters(NotifyId::ItemAdded, item.get());
        }
        return S_OK;
    }
    void DetachAll() override
    {
        const ComPtr<Interface> self(this);
        m_list.dropAll();
        Object::DetachAll();
    }

    // IKCoreObjects
    IKCoreObject* ItemAt(int index) override { return m_list.items().at(index); }
    int ItemCount() override { return m_list.items().size(); }
    int GetCount() override { return m_list.items().size(); }

    virtual void RemoveAll() { m_list.removeAll(); }
    virtual bool MoveItem(IKCoreObject* item, int index) { return m_list.move(item, index); }
    // Throws std::length_error for more than any collection can hold.
    virtual void Reserve(std::size_t count) { m_list.reserve(count); }

    // IKCoreObjectVecHandle
    bool RemoveItem(IKCoreObject* item) override { return m_list.remove(item); }
    bool InsertItem(int index, IKCoreObject* item) override { return m_list.insert(index, item); }
    bool AddItem(IKCoreObject* item) override { return m_list.add(item); }
    bool SetActiveItem(IKCoreObject* item, KCoreObjectScope* changes) override
    {
        return m_list.activate(item, changes);
    }
    bool SelectItem(bool additive, IKCoreObject* item, KCoreObjectScope* changes) override
    {
        return m_list.select(additive, item, changes);
    }
    bool DeselectItem(IKCoreObject* item, KCoreObjectScope* changes) override
    {
        return m_list.deselect(item, changes);
    }
    bool OnItemClosing(IKCoreObject* item) override { return m_list.replaceActive(item); }
    bool SelectOnlyItem(IKCoreObject* item, KCoreObjectScope* changes) override
    {
        return m_list.selectOnly(item, changes);
    }

    // IKObjectItemState
    void OnItemDeactivated(IKCoreObject*) override {}
    void OnItemActivated(IKCoreObject*) override {}
    void OnItemDeselected(IKCoreObject*) override {}
    void OnItemSelected(IKCoreObject*) override {}
};
