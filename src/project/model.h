#pragma once

// How the objects of a project find what stands above them. A closed object finds nothing.

#include <zodar/ide.h>
#include <zodar/notify.h>
#include <zodar/project.h>

template <class Interface>
Interface* ParentAs(IKCoreObject& object)
{
    return Query<Interface>(object.GetParent()).get();
}

inline IKJSIDE* IdeOf(IKCoreObject& object)
{
    IKApplication* const application = object.GetParent() ? ApplicationOf(object) : nullptr;
    return application ? application->GetIDE(0) : nullptr;
}

template <class Record = zutNotify, class... Arguments>
void NotifyIde(IKCoreObject& sender, NotifyId id, Arguments... arguments)
{
    if (IKJSIDE* const ide = IdeOf(sender))
        Notify<Record>(*ide, id, &sender, arguments...);
}

template <NotifyId id, class... Arguments>
void NotifyIde(IKCoreObject& sender, Arguments... arguments)
{
    NotifyIde<NotifyRecord<id>>(sender, id, arguments...);
}

// The active module of the active project.
inline IKJSModuleBase* ActiveModuleOf(IKJSIDE* ide)
{
    IKJSProject* const project = ide ? ide->GetActiveProject() : nullptr;
    return project ? project->GetActiveModule() : nullptr;
}

// The item that stands for a collection: the active one, else the first.
template <class Collection>
auto* CurrentItem(const Collection& collection)
{
    return collection.ActiveItem() ? collection.ActiveItem() : collection.At(0);
}

// The first id from the count plus one upward that no item has.
template <class Collection>
int FreeId(Collection& collection)
{
    int id = collection.GetCount() + 1;
    while (collection.FindById(id))
        ++id;
    return id;
}

// For a child that its owner holds. Whoever heard of the owner may have closed it already; attached then, the
// two would keep each other alive.
template <class Child, class Owner>
void InitChild(Child& child, Owner& owner)
{
    if (!owner.IsClosing())
        child.Init(&owner);
}
