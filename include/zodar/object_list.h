#pragma once

#include <zodar/core_interfaces.h>

#include <unordered_map>
#include <vector>

// An ordered list of objects, not counted, in which appending, finding and removing one costs at most
// log n wherever it stands. An object may stand in it more than once; the first place is the one found.
class ZODAR_API KObjectList
{
public:
    int size() const { return static_cast<int>(m_slotsOf.size()); }
    bool empty() const { return m_slotsOf.empty(); }
    bool contains(IKCoreObject* object) const { return m_slotsOf.contains(object); }
    // Null outside the list.
    IKCoreObject* at(int index) const;
    IKCoreObject* last() const { return m_slots.empty() ? nullptr : m_slots.back(); }
    // -1 when it is not there.
    int indexOf(IKCoreObject* object) const;
    // The objects as they are now, held: for walks whose steps may change the list.
    std::vector<ComPtr<IKCoreObject>> snapshot() const;

    void append(IKCoreObject* object);
    // Costs n.
    void insert(int index, IKCoreObject* object);
    bool remove(IKCoreObject* object);
    void clear();
    void reserve(std::size_t count);

private:
    using SlotIndex = std::unordered_multimap<IKCoreObject*, int>;

    SlotIndex::const_iterator findFirst(IKCoreObject* object) const;
    int occupiedBefore(int slot) const;
    std::vector<IKCoreObject*> objects() const;
    void assign(const std::vector<IKCoreObject*>& objects);

    // Removal leaves a null slot. The last slot is never null, and at most half of them are.
    std::vector<IKCoreObject*> m_slots;
    // A Fenwick tree over the slots, counting those that are occupied.
    std::vector<int> m_occupied;
    SlotIndex m_slotsOf;
};
