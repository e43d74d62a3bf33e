#include <zodar/core_object_scope.h>

void KCoreObjectScope::append(const KCoreObjectScope& other)
{
    m_off.insert(m_off.end(), other.m_off.begin(), other.m_off.end());
    m_on.insert(m_on.end(), other.m_on.begin(), other.m_on.end());
}

void KCoreObjectScope::clear()
{
    m_off.clear();
    m_on.clear();
}

void KCoreObjectScope::flushActivation()
{
    flush(m_off, &IKObjectItemState::OnItemDeactivated, NotifyId::ItemDeactivated);
    flush(m_on, &IKObjectItemState::OnItemActivated, NotifyId::ItemActivated);
}

void KCoreObjectScope::flushSelection()
{
    flush(m_off, &IKObjectItemState::OnItemDeselected, NotifyId::ItemDeselected);
    flush(m_on, &IKObjectItemState::OnItemSelected, NotifyId::ItemSelected);
}

void KCoreObjectScope::flush(std::vector<Change>& changes, Hook hook, NotifyId id)
{
    for (const Change& change : std::exchange(changes, {})) {
        IKObjectItemState& state = *change.collection;
        (state.*hook)(change.item.get());
        Notify(*change.collection, id, change.item.get());
    }
}
