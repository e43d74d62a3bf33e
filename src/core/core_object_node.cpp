#include <zodar/core_object_node.h>

#include <zodar/core_object_scope.h>
#include <zodar/host_application.h>

#include <algorithm>

// Every notification may run a receiver that closes or releases anything. So each operation that sends one
// holds its own object, and walks copies of its lists.

IKCoreObjects* KCoreObjectNode::holder(int index) const
{
    return index >= 0 && index < holderCount() ? m_holders[index] : nullptr;
}

bool KCoreObjectNode::isRootAlive() const
{
    if (m_root == &m_self)
        return !m_closing;
    return m_root && m_root->IsRootAlive();
}

void KCoreObjectNode::attach(IKCoreObject* root, IKCoreObject* parent)
{
    m_root = root;
    m_parent = parent;
    if (!parent)
        return;
    m_self.AttachToParent();
    Notify(*parent, NotifyId::ObjectInitialised, &m_self);
}

void KCoreObjectNode::setParent(IKCoreObject* parent)
{
    if (parent == m_parent)
        return;
    if (parent)
        parent->AddChild(&m_self);
    detachFromParent(std::exchange(m_parent, parent));
}

void KCoreObjectNode::attachToParent()
{
    if (m_parent)
        m_parent->AddChild(&m_self);
}

void KCoreObjectNode::detachFromParent(IKCoreObject* oldParent)
{
    if (oldParent)
        oldParent->RemoveChild(&m_self);
}

void KCoreObjectNode::addChild(IKCoreObject* child)
{
    if (!child)
        return;
    m_children.append(child);
    m_self.AddRef();
}

void KCoreObjectNode::removeChild(IKCoreObject* child)
{
    if (m_children.remove(child))
        m_self.Release();
}

void KCoreObjectNode::addHolder(IKCoreObjects* collection)
{
    m_holders.push_back(collection);
    m_self.AddRef();
}

void KCoreObjectNode::removeHolder(IKCoreObjects* collection, bool keep)
{
    const auto found = std::find(m_holders.begin(), m_holders.end(), collection);
    if (found == m_holders.end())
        return;
    m_holders.erase(found);
    if (keep)
        ++m_deferredReleases;
    else
        m_self.Release();
}

void KCoreObjectNode::leaveAllHolders(bool keep)
{
    const ComPtr self(&m_self);
    while (!m_holders.empty()) {
        const ComPtr collection(m_holders.front());
        if (keep)
            keepUntilDetached();
        // A collection that does hold the item removes its reference itself.
        if (!collection->RemoveItem(&m_self))
            m_self.RemoveReference(collection.get(), false);
    }
}

void KCoreObjectNode::close()
{
    if (m_closing)
        return;

    const ComPtr self(&m_self);
    std::vector subtree{self};
    m_self.CollectSubtree(subtree);
    m_self.PropagateClose();
    for (; !subtree.empty(); subtree.pop_back())
        Notify(*subtree.back(), NotifyId::zutDestroy, subtree.back().get());
    m_self.DetachAll();
}

void KCoreObjectNode::collectSubtree(std::vector<ComPtr<IKCoreObject>>& objects)
{
    m_closing = true;
    keepUntilDetached();
    for (const ComPtr<IKCoreObject>& child : m_children.snapshot()) {
        // One that is closing already belongs to a cascade further up the stack.
        if (!child->IsClosing()) {
            objects.push_back(child);
            child->CollectSubtree(objects);
        }
    }
}

void KCoreObjectNode::propagateClose()
{
    for (const ComPtr<IKCoreObject>& child : m_children.snapshot())
        child->PropagateClose();
    for (const ComPtr<IKCoreObjects>& collection : heldHolders())
        collection->OnItemClosing(&m_self);
}

void KCoreObjectNode::detachAll()
{
    const ComPtr self(&m_self);
    m_self.ReleaseAllReferences(true);

    const ComPtr oldParent(std::exchange(m_parent, nullptr));
    while (const ComPtr child = m_children.last()) {
        child->DetachAll();
        m_self.RemoveChild(child.get());
    }
    if ((oldParent || m_closing) && !std::exchange(m_detached, true))
        m_self.OnDetached();
    m_self.DetachFromParent(oldParent.get());
    // A filter that holds this object would keep it, and all that it holds, for good.
    releaseFilters();

    for (; m_deferredReleases > 0; --m_deferredReleases)
        m_self.Release();
}

bool KCoreObjectNode::fire(zutNotify* notify)
{
    if (!notify || !hasReceivers())
        return true;
    const ComPtr self(&m_self);
    const ComPtr sender(notify->sender);
    return broadcast(*notify);
}

HRESULT KCoreObjectNode::announceChildren()
{
    if (!m_self.IsRootAlive())
        return E_FAIL;
    const ComPtr self(&m_self);
    for (const ComPtr<IKCoreObject>& child : m_children.snapshot()) {
        if (!child->IsClosing()) {
            replay(NotifyId::ObjectInitialised, child.get());
            child->AnnounceChildren();
        }
    }
    return S_OK;
}

HRESULT KCoreObjectNode::announceItems()
{
    if (!m_self.IsRootAlive())
        return E_FAIL;
    for (const ComPtr<IKCoreObject>& child : m_children.snapshot()) {
        if (!child->IsClosing())
            child->AnnounceItems();
    }
    return S_OK;
}

HRESULT KCoreObjectNode::forwardToRootService(std::intptr_t first, std::intptr_t second, std::intptr_t third)
{
    IKApplication* const application = ApplicationOf(m_self);
    const ComPtr<IKRootService> service = application ? application->GetRootService() : nullptr;
    return service ? service->Forward(first, second, third) : E_FAIL;
}

bool KCoreObjectNode::activateInScope()
{
    KCoreObjectScope activation;
    KCoreObjectScope selection;
    const bool activated = m_self.ActivateInHolders(&activation);
    if (activated)
        m_self.SelectInHolders(&selection);
    activation.flushActivation();
    selection.flushSelection();
    return activated;
}

bool KCoreObjectNode::activateInHolders(KCoreObjectScope* changes)
{
    if (!changes || !m_self.IsAlive())
        return false;
    if (m_holders.empty())
        return m_parent && m_parent->ActivateInHolders(changes);

    bool changed = false;
    for (IKCoreObjects* const collection : m_holders)
        changed |= collection->SetActiveItem(&m_self, changes);
    if (!changed)
        changes->clear();

    for (IKCoreObject* const collection : m_holders) {
        KCoreObjectScope above;
        collection->ActivateInHolders(&above);
        changes->append(above);
    }
    return true;
}

void KCoreObjectNode::selectInHolders(KCoreObjectScope* changes)
{
    if (m_parent)
        m_parent->SelectInHolders(changes);
    for (IKCoreObjects* const collection : m_holders)
        collection->SelectOnlyItem(&m_self, changes);
}

template <class Change>
bool KCoreObjectNode::changeSelection(KCoreObjectScope* changes, Change change)
{
    KCoreObjectScope own;
    KCoreObjectScope& record = changes ? *changes : own;
    bool changed = false;
    for (IKCoreObjects* const collection : m_holders)
        changed |= change(static_cast<IKCoreObjectVecHandle&>(*collection), &record);
    if (!changed)
        record.clear();
    own.flushSelection();
    return changed;
}

bool KCoreObjectNode::addToSelection(bool additive, KCoreObjectScope* changes)
{
    return changeSelection(changes, [&](IKCoreObjectVecHandle& collection, KCoreObjectScope* record) {
        return collection.SelectItem(additive, &m_self, record);
    });
}

bool KCoreObjectNode::removeFromSelection(KCoreObjectScope* changes)
{
    return changeSelection(changes, [&](IKCoreObjectVecHandle& collection, KCoreObjectScope* record) {
        return collection.DeselectItem(&m_self, record);
    });
}

void KCoreObjectNode::setUnavailable(bool unavailable)
{
    if (std::exchange(m_unavailable, unavailable) || !unavailable)
        return;

    const ComPtr self(&m_self);
    for (const ComPtr<IKCoreObjects>& collection : heldHolders()) {
        if (collection->OnItemClosing(&m_self))
            continue;
        KCoreObjectScope selection;
        collection->DeselectItem(&m_self, &selection);
        selection.flushSelection();
    }
}

std::vector<ComPtr<IKCoreObjects>> KCoreObjectNode::heldHolders() const
{
    return {m_holders.begin(), m_holders.end()};
}

void KCoreObjectNode::keepUntilDetached()
{
    m_self.AddRef();
    ++m_deferredReleases;
}
