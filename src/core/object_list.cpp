#include <zodar/object_list.h>

#include <algorithm>
#include <bit>

namespace {

// Node n of a Fenwick tree (counted from 1) sums the slots n - width(n) to n - 1.
int width(int node)
{
    return node & -node;
}

} // namespace

IKCoreObject* KObjectList::at(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    if (m_slots.size() == m_slotsOf.size())
        return m_slots[index];

    std::size_t slot = 0;
    for (std::size_t step = std::bit_floor(m_slots.size()); step > 0; step /= 2) {
        if (slot + step <= m_slots.size() && m_occupied[slot + step - 1] <= index) {
            slot += step;
            index -= m_occupied[slot - 1];
        }
    }
    return m_slots[slot];
}

int KObjectList::indexOf(IKCoreObject* object) const
{
    const auto found = findFirst(object);
    return found == m_slotsOf.end() ? -1 : occupiedBefore(found->second);
}

std::vector<ComPtr<IKCoreObject>> KObjectList::snapshot() const
{
    const std::vector<IKCoreObject*> present = objects();
    return {present.begin(), present.end()};
}

void KObjectList::append(IKCoreObject* object)
{
    const int slot = static_cast<int>(m_slots.size());
    const int node = slot + 1;
    m_occupied.push_back(size() + 1 - occupiedBefore(node - width(node)));
    m_slots.push_back(object);
    m_slotsOf.emplace(object, slot);
}

void KObjectList::insert(int index, IKCoreObject* object)
{
    std::vector<IKCoreObject*> present = objects();
    present.insert(present.begin() + index, object);
    assign(present);
}

bool KObjectList::remove(IKCoreObject* object)
{
    const auto found = findFirst(object);
    if (found == m_slotsOf.end())
        return false;

    const int slot = found->second;
    m_slotsOf.erase(found);
    m_slots[slot] = nullptr;
    for (int node = slot + 1; node <= std::ssize(m_slots); node += width(node))
        --m_occupied[node - 1];

    while (!m_slots.empty() && !m_slots.back())
        m_slots.pop_back();
    m_occupied.resize(m_slots.size());
    if (m_slots.size() > 2 * m_slotsOf.size())
        assign(objects());
    return true;
}

void KObjectList::clear()
{
    *this = {};
}

void KObjectList::reserve(std::size_t count)
{
    m_slots.reserve(count);
    m_occupied.reserve(count);
}

KObjectList::SlotIndex::const_iterator KObjectList::findFirst(IKCoreObject* object) const
{
    const auto [begin, end] = m_slotsOf.equal_range(object);
    return std::min_element(begin, end, [](const auto& a, const auto& b) { return a.second < b.second; });
}

int KObjectList::occupiedBefore(int slot) const
{
    int count = 0;
    for (int node = slot; node > 0; node -= width(node))
        count += m_occupied[node - 1];
    return count;
}

std::vector<IKCoreObject*> KObjectList::objects() const
{
    std::vector<IKCoreObject*> present = m_slots;
    std::erase(present, nullptr);
    return present;
}

void KObjectList::assign(const std::vector<IKCoreObject*>& objects)
{
    clear();
    reserve(objects.size());
    m_slotsOf.reserve(objects.size());
    for (IKCoreObject* const object : objects)
        append(object);
}
