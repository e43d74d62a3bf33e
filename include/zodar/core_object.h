#pragma once

#include <suite/com_object.h>
#include <zodar/core_object_node.h>
#include <zodar/core_object_scope.h>

// The one implementation of IKCoreObject. A model class derives from it over its own interface:
//
//     class KThing : public KCoreObject<IKThing> { … };
//
//     ComPtr<KThing> thing = nubo::KComObject<KThing>::Create();
//     thing->Init(owner);
//     …
//     thing->Close();
//
// Tear-down that needs the whole object belongs in OnDetached(), not in the destructor.
template <class Interface>
class KCoreObject : public Interface
{
public:
    // Joins the tree below `parent` and tells it so.
    void Init(IKCoreObject* parent) { Attach(parent ? parent->GetRoot() : nullptr, parent); }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<Interface, IKCoreObject>(this, iid, object);
    }
    // nubo::KComObject does the counting. These answer only while a destructor runs.
    std::uint32_t AddRef() override { return nubo::kDestroyingCount; }
    std::uint32_t Release() override { return nubo::kDestroyingCount; }

    // IKCoreObject
    std::uint32_t GetTypeCode() override { return 0; }
    int Reserved5() override { return 0; }
    IKCoreObject* GetRoot() override { return m_node.root(); }
    IKCoreObject* GetParent() override { return m_node.parent(); }
    IKCoreObjects* GetReference(int index) override { return m_node.holder(index); }
    int GetReferenceCount() override { return m_node.holderCount(); }
    HRESULT Close() override
    {
        m_node.close();
        return S_OK;
    }
    bool IsClosing() override { return m_node.isClosing(); }
    bool HasNoReferences() override { return m_node.holderCount() == 0; }
    bool SetFilter(int key, IKNotifyFilter* filter) override
    {
        return !m_node.isClosing() && m_node.setFilter(key, filter);
    }
    bool RemoveFilter(int key, IKNotifyFilter* filter) override { return m_node.removeFilter(key, filter); }
    IKNotifyFilter* GetFilter(int key) override { return m_node.filter(key); }
    // Most objects have nobody listening, and answer at once.
    bool FireNotify(zutNotify* notify) override { return !m_node.hasReceivers() || m_node.fire(notify); }
    bool AdviseSink(IKCoreNotifyFilter* sink) override { return m_node.adviseSink(sink, m_node.isClosing()); }
    bool UnadviseSink(IKCoreNotifyFilter* sink) override { return m_node.unadviseSink(sink); }
    int Reserved19() override { return 1; }
    int GetChildCount() override { return m_node.childCount(); }
    HRESULT AnnounceChildren() override { return m_node.announceChildren(); }
    bool IsRootAlive() override { return m_node.isRootAlive(); }
    HRESULT AnnounceItems() override { return m_node.announceItems(); }

    virtual void SetParent(IKCoreObject* parent) { m_node.setParent(parent); }
    // Activates and selects this object, and what it lies in, up to the root; then announces the changes.
    virtual bool ActivateInScope() { return m_node.activateInScope(); }
    virtual HRESULT ForwardToRootService(std::intptr_t first, std::intptr_t second, std::intptr_t third)
    {
        return m_node.forwardToRootService(first, second, third);
    }
    virtual bool HasParent() { return m_node.parent() != nullptr; }

    // IKObjectRelation
    void RemoveChild(IKCoreObject* child) override { m_node.removeChild(child); }
    void AddChild(IKCoreObject* child) override { m_node.addChild(child); }
    void CollectSubtree(std::vector<ComPtr<IKCoreObject>>& objects) override
    {
        m_node.collectSubtree(objects);
    }
    void DetachAll() override { m_node.detachAll(); }
    void AttachToParent() override { m_node.attachToParent(); }
    void DetachFromParent(IKCoreObject* oldParent) override { m_node.detachFromParent(oldParent); }
    void OnDetached() override {}
    bool IsAlive() override { return m_node.isAlive(); }
    void PropagateClose() override { m_node.propagateClose(); }

    // IKReferenceHandle
    void AddReference(IKCoreObjects* collection) override { m_node.addHolder(collection); }
    void RemoveReference(IKCoreObjects* collection, bool keep) override
    {
        m_node.removeHolder(collection, keep);
    }
    void ReleaseAllReferences(bool keep) override { m_node.leaveAllHolders(keep); }

    // IKObjectScope
    bool ActivateInHolders(KCoreObjectScope* changes) override { return m_node.activateInHolders(changes); }
    bool SelectInHolders(KCoreObjectScope* changes) override
    {
        m_node.selectInHolders(changes);
        return true;
    }
    bool AddToSelection(bool additive, KCoreObjectScope* changes) override
    {
        return m_node.addToSelection(additive, changes);
    }
    bool RemoveFromSelection(KCoreObjectScope* changes) override
    {
        return m_node.removeFromSelection(changes);
    }
    bool SetUnavailable(bool unavailable) override
    {
        m_node.setUnavailable(unavailable);
        return true;
    }

protected:
    // Init() for an object whose root is not its parent's. The host application is its own root.
    void Attach(IKCoreObject* root, IKCoreObject* parent) { m_node.attach(root, parent); }

    // The last reference has gone, and the object is still whole: one that was never closed is closed now.
    void FinalRelease()
    {
        if (HasParent())
            Close();
        DetachAll();
    }

    void ReplayToFilters(NotifyId id, IKCoreObject* sender) const { m_node.replay(id, sender); }

private:
    KCoreObjectNode m_node{*this};
};
