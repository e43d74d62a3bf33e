/*
 * Carries the state of one collection for KCoreObjectVector, which forwards its item calls here.
 * Adding, removing and moving work on the list alone, while activation and selection also take a
 * KCoreObjectScope, where changes wait until they are announced. A closing item arrives at
 * replaceActive() through OnItemClosing().
 */
#pragma once

#include <zodar/core_object_scope.h>
#include <zodar/object_list.h>

// The items, the selection and the active item behind KCoreObjectVector, compiled once.
class ZODAR_API KCoreItemList
{
public:
    explicit KCoreItemList(IKCoreObjects& owner) : m_owner(owner) {}
    // A copy would still refer to the first collection as its owner.
    KCoreItemList(const KCoreItemList&) = delete;
    KCoreItemList& operator=(const KCoreItemList&) = delete;

    const KObjectList& items() const { return m_items; }
    IKCoreObject* active() const { return m_active; }
    bool isSelected(IKCoreObject* item) const { return m_selection.contains(item); }

    bool add(IKCoreObject* item);
    bool insert(int index, IKCoreObject* item);
    bool remove(IKCoreObject* item);
    void removeAll();
    // Lets go of every item without a notification.
    void dropAll();
    bool move(IKCoreObject* item, int index);
    void reserve(std::size_t count);

    bool activate(IKCoreObject* item, KCoreObjectScope* changes);
    bool select(bool additive, IKCoreObject* item, KCoreObjectScope* changes);
    bool deselect(IKCoreObject* item, KCoreObjectScope* changes);
    bool selectOnly(IKCoreObject* item, KCoreObjectScope* changes);
    bool replaceActive(IKCoreObject* item);

private:
    bool announceAdded(IKCoreObject* item);
    IKCoreObject* successorOf(IKCoreObject* item) const;

    IKCoreObjects& m_owner;
    KObjectList m_items;
    KObjectList m_selection;
    // A plain pointer, which adds no reference of its own.
    IKCoreObject* m_active = nullptr;
};
