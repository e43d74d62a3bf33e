#pragma once

// The interfaces that every model object and every collection has.
//
// Ownership: whoever creates an object owns one reference. A child keeps its parent alive, and a collection
// keeps its items alive, so an owner closes an object and then releases it. Operations that return an object
// lend it; nothing here adds a reference for the caller.

#include <com/com_ptr.h>

#include <vector>

struct IKCoreObject;
struct IKCoreObjects;
struct zutNotify;
class KCoreObjectScope;

// A general sink: hears an object's notifications. It is not counted, and unadvises itself before it goes.
struct IKCoreNotifyFilter
{
    virtual ~IKCoreNotifyFilter() = default;
    // False stops the broadcast.
    virtual bool OnNotify(zutNotify* notify) = 0;
};

// A filter: hears an object's notifications after its sinks. The object holds a reference to it until it is
// closed.
struct IKNotifyFilter : IUnknown
{
    static constexpr IID kIid{"3E0B7C52-6D41-4F0A-9B37-5A1C2E84D690"};

    // False stops the broadcast.
    virtual bool OnNotify(zutNotify* notify) = 0;
};

// An object's place in the tree.
struct IKObjectRelation
{
    virtual ~IKObjectRelation() = default;
    virtual void RemoveChild(IKCoreObject* child) = 0;
    virtual void AddChild(IKCoreObject* child) = 0;
    // Marks this object and its descendants as closing, and appends the descendants in pre-order.
    virtual void CollectSubtree(std::vector<ComPtr<IKCoreObject>>& objects) = 0;
    virtual void DetachAll() = 0;
    virtual void AttachToParent() = 0;
    virtual void DetachFromParent(IKCoreObject* oldParent) = 0;
    // Called once, when the object has lost its parent and its children.
    virtual void OnDetached() = 0;
    // Neither unavailable nor closing.
    virtual bool IsAlive() = 0;
    virtual bool IsClosing() = 0;
    virtual void PropagateClose() = 0;
};

// The collections that hold an object. With `keep`, the reference that a collection stood for is not
// released before the object is detached.
struct IKReferenceHandle
{
    virtual ~IKReferenceHandle() = default;
    virtual void AddReference(IKCoreObjects* collection) = 0;
    virtual void RemoveReference(IKCoreObjects* collection, bool keep) = 0;
    virtual void ReleaseAllReferences(bool keep) = 0;
};

// Activation and selection of an object in the collections that hold it. `changes` notes what is to be
// announced.
struct IKObjectScope
{
    virtual ~IKObjectScope() = default;
    virtual bool ActivateInHolders(KCoreObjectScope* changes) = 0;
    virtual bool SelectInHolders(KCoreObjectScope* changes) = 0;
    // Without `changes`, these two announce at once.
    virtual bool AddToSelection(bool additive, KCoreObjectScope* changes) = 0;
    virtual bool RemoveFromSelection(KCoreObjectScope* changes) = 0;
    virtual bool SetUnavailable(bool unavailable) = 0;
};

struct IKCoreObject : IUnknown,
                      protected IKObjectRelation,
                      protected IKReferenceHandle,
                      protected IKObjectScope
{
    static constexpr IID kIid{"6CA4820B-918E-4C9F-80AF-3F45B11F5E60"};

    // 0, except for the host application, which answers its ApplicationType.
    virtual std::uint32_t GetTypeCode() = 0;
    virtual int Reserved5() = 0;
    // The host application.
    virtual IKCoreObject* GetRoot() = 0;
    virtual IKCoreObject* GetParent() = 0;
    // The collections that hold this object; null past the last.
    virtual IKCoreObjects* GetReference(int index) = 0;
    virtual int GetReferenceCount() = 0;
    // Announces the end of this object and its descendants, then takes them out of the tree and out of every
    // collection. Closing again does nothing. Afterwards a project, module, window or code document can
    // still be read, but an operation that would change, run or write it fails and does nothing.
    virtual HRESULT Close() = 0;
    bool IsClosing() override = 0;
    virtual bool HasNoReferences() = 0;
    // Filters hear a notification in the order of their keys. False when the key is taken, or the object is
    // closing. Closing releases them, after zutDestroy.
    virtual bool SetFilter(int key, IKNotifyFilter* filter) = 0;
    virtual bool RemoveFilter(int key, IKNotifyFilter* filter) = 0;
    virtual IKNotifyFilter* GetFilter(int key) = 0;
    // False when a receiver stopped the broadcast. Receivers may do anything, even release this object.
    virtual bool FireNotify(zutNotify* notify) = 0;
    virtual bool AdviseSink(IKCoreNotifyFilter* sink) = 0;
    virtual bool UnadviseSink(IKCoreNotifyFilter* sink) = 0;
    virtual int Reserved19() = 0;
    virtual int GetChildCount() = 0;
    // For a late listener: replays ObjectInitialised for the subtree to the filters 0 to 2.
    virtual HRESULT AnnounceChildren() = 0;
    virtual bool IsRootAlive() = 0;
    // The same with ItemAdded, for the items of the subtree's collections.
    virtual HRESULT AnnounceItems() = 0;

protected:
    ~IKCoreObject() override = default;

    friend class KCoreObjectNode;
    friend class KCoreItemList;
};

// How items enter and leave a collection, and become active or selected. A refusal answers false.
struct IKCoreObjectVecHandle
{
    virtual ~IKCoreObjectVecHandle() = default;
    virtual bool RemoveItem(IKCoreObject* item) = 0;
    virtual bool InsertItem(int index, IKCoreObject* item) = 0;
    virtual bool AddItem(IKCoreObject* item) = 0;
    virtual bool SetActiveItem(IKCoreObject* item, KCoreObjectScope* changes) = 0;
    virtual bool SelectItem(bool additive, IKCoreObject* item, KCoreObjectScope* changes) = 0;
    virtual bool DeselectItem(IKCoreObject* item, KCoreObjectScope* changes) = 0;
    // When the item is the active one, activates a successor and answers true.
    virtual bool OnItemClosing(IKCoreObject* item) = 0;
    virtual bool SelectOnlyItem(IKCoreObject* item, KCoreObjectScope* changes) = 0;
};

// A collection's hooks, each called just before the matching notification.
struct IKObjectItemState
{
    virtual ~IKObjectItemState() = default;
    virtual void OnItemDeactivated(IKCoreObject* item) = 0;
    virtual void OnItemActivated(IKCoreObject* item) = 0;
    virtual void OnItemDeselected(IKCoreObject* item) = 0;
    virtual void OnItemSelected(IKCoreObject* item) = 0;
};

struct IKCoreObjects : IKCoreObject, protected IKCoreObjectVecHandle, protected IKObjectItemState
{
    // Null past the last.
    virtual IKCoreObject* ItemAt(int index) = 0;
    virtual int ItemCount() = 0;
    virtual int GetCount() = 0;

protected:
    ~IKCoreObjects() override = default;

    friend class KCoreObjectNode;
    friend class KCoreObjectScope;
};
