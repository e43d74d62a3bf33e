#include <zodar/core_item_list.h>

#include <stdexcept>

bool KCoreItemList::add(IKCoreObject* item)
{
    if (!item || m_items.contains(item))
        return false;
    m_items.append(item);
    return announceAdded(item);
}

bool KCoreItemList::insert(int index, IKCoreObject* item)
{
    if (!item || index < 0 || index > m_items.size())
        return false;
    if (index == m_items.size())
        return add(item);
    m_items.insert(index, item);
    announceAdded(item);
    return true;
}

bool KCoreItemList::remove(IKCoreObject* item)
{
    if (!m_items.contains(item))
        return false;

    const ComPtr owner(&m_owner);
    const ComPtr held(item);
    if (item->IsAlive())
        replaceActive(item);
    // A receiver of the succession may have removed it, or made it active again.
    if (!m_items.remove(item))
        return true;
    m_selection.remove(item);
    if (m_active == item)
        m_active = nullptr;

    item->RemoveReference(&m_owner, false);
    Notify(m_owner, NotifyId::ItemRemoved, item);
    return true;
}

void KCoreItemList::removeAll()
{
    const ComPtr owner(&m_owner);
    for (auto items = m_items.snapshot(); !items.empty(); items.pop_back())
        remove(items.back().get());
}

void KCoreItemList::dropAll()
{
    // An item that goes may set off anything, so the list is never left naming one that has gone.
    while (IKCoreObject* const item = m_items.last()) {
        m_items.remove(item);
        m_selection.remove(item);
        if (m_active == item)
            m_active = nullptr;
        item->RemoveReference(&m_owner, false);
    }
}

bool KCoreItemList::move(IKCoreObject* item, int index)
{
    if (index < 0 || index >= m_items.size() || !m_items.remove(item))
        return false;
    m_items.insert(index, item);
    Notify(m_owner, NotifyId::ItemMoved, item);
    return true;
}

void KCoreItemList::reserve(std::size_t count)
{
    constexpr std::size_t kMaxItems = 0x3FFFFFFF;
    if (count > kMaxItems)
        throw std::length_error("too many items for a collection");
    m_items.reserve(count);
}

bool KCoreItemList::activate(IKCoreObject* item, KCoreObjectScope* changes)
{
    if (item == m_active)
        return false;
    if (changes && m_active)
        changes->addOff(m_active, &m_owner);
    if (changes && item)
        changes->addOn(item, &m_owner);
    m_active = item;
    return true;
}

bool KCoreItemList::select(bool additive, IKCoreObject* item, KCoreObjectScope* changes)
{
    if (additive && isSelected(item))
        return false;
    if (!additive) {
        for (int index = 0; changes && index < m_selection.size(); ++index)
            changes->addOff(m_selection.at(index), &m_owner);
        m_selection.clear();
    }
    if (!item)
        return true;
    if (changes)
        changes->addOn(item, &m_owner);
    m_selection.append(item);
    return true;
}

bool KCoreItemList::deselect(IKCoreObject* item, KCoreObjectScope* changes)
{
    if (!m_selection.remove(item))
        return false;
    if (changes)
        changes->addOff(item, &m_owner);
    return true;
}

bool KCoreItemList::selectOnly(IKCoreObject* item, KCoreObjectScope* changes)
{
    return !isSelected(item) && select(false, item, changes);
}

bool KCoreItemList::replaceActive(IKCoreObject* item)
{
    if (!item || item != m_active)
        return false;

    KCoreObjectScope activation;
    KCoreObjectScope selection;
    IKCoreObject* const successor = successorOf(item);
    activate(successor, &activation);
    deselect(item, &selection);
    select(true, successor, &selection);

    activation.flushActivation();
    selection.flushSelection();
    return true;
}

bool KCoreItemList::announceAdded(IKCoreObject* item)
{
    item->AddReference(&m_owner);
    return Notify(m_owner, NotifyId::ItemAdded, item);
}

// The nearest item after it that is alive and not selected, else the nearest such before it.
IKCoreObject* KCoreItemList::successorOf(IKCoreObject* item) const
{
    const int position = m_items.contains(item) ? m_items.indexOf(item) : m_items.size();
    for (const int step : {1, -1}) {
        for (int index = position + step; IKCoreObject* const candidate = m_items.at(index); index += step) {
            if (candidate != item && candidate->IsAlive() && !isSelected(candidate))
                return candidate;
        }
    }
    return nullptr;
}
