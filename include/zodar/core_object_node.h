/*
 * Keeps one model object's place in the tree, the collections that hold it and its closing state;
 * the base class adds its receivers. KCoreObject embeds a node and forwards its interface calls to
 * it. Init() leads to attach(), and the final release to close() if a parent is still set, then to
 * detachAll() in either case.
 */
#pragma once

#include <zodar/core_notify.h>
#include <zodar/object_list.h>

// The state and the logic behind KCoreObject, compiled once. It calls other objects, and its own, through
// their interfaces, so that overrides take effect.
class ZODAR_API KCoreObjectNode : public KCoreObjectNotifyFilter
{
public:
    // Runs while the object around the node is still being constructed, so it only stores the
    // reference and calls nothing through it.
    explicit KCoreObjectNode(IKCoreObject& self) : m_self(self) {}
    KCoreObjectNode(const KCoreObjectNode&) = delete;
    KCoreObjectNode& operator=(const KCoreObjectNode&) = delete;

    IKCoreObject* root() const { return m_root; }
    IKCoreObject* parent() const { return m_parent; }
    int childCount() const { return m_children.size(); }
    int holderCount() const { return static_cast<int>(m_holders.size()); }
    IKCoreObjects* holder(int index) const;
    // Once true, KCoreObject refuses new filters, but they can still be removed.
    bool isClosing() const { return m_closing; }
    bool isAlive() const { return !m_closing && !m_unavailable; }
    bool isRootAlive() const;

    // Init() passes the parent's root, or null without a parent; an object that is its own root
    // comes in through Attach().
    void attach(IKCoreObject* root, IKCoreObject* parent);
    void setParent(IKCoreObject* parent);
    void attachToParent();
    void detachFromParent(IKCoreObject* oldParent);
    void addChild(IKCoreObject* child);
    void removeChild(IKCoreObject* child);

    void addHolder(IKCoreObjects* collection);
    void removeHolder(IKCoreObjects* collection, bool keep);
    void leaveAllHolders(bool keep);

    void close();
    void collectSubtree(std::vector<ComPtr<IKCoreObject>>& objects);
    void propagateClose();
    void detachAll();

    bool fire(zutNotify* notify);
    HRESULT announceChildren();
    HRESULT announceItems();
    HRESULT forwardToRootService(std::intptr_t first, std::intptr_t second, std::intptr_t third);

    bool activateInScope();
    bool activateInHolders(KCoreObjectScope* changes);
    void selectInHolders(KCoreObjectScope* changes);
    bool addToSelection(bool additive, KCoreObjectScope* changes);
    bool removeFromSelection(KCoreObjectScope* changes);
    void setUnavailable(bool unavailable);

private:
    // Counted copies of the plain pointers in m_holders, so a loop over them stays valid when a
    // call makes the object leave a collection.
    std::vector<ComPtr<IKCoreObjects>> heldHolders() const;
    void keepUntilDetached();
    template <class Change>
    bool changeSelection(KCoreObjectScope* changes, Change change);

    IKCoreObject& m_self;
    IKCoreObject* m_root = nullptr;
    IKCoreObject* m_parent = nullptr;
    // The object holds a reference to itself for each child, each holder and each deferred release.
    KObjectList m_children;
    std::vector<IKCoreObjects*> m_holders;
    int m_deferredReleases = 0;
    bool m_unavailable = false;
    bool m_closing = false;
    bool m_detached = false;
};
