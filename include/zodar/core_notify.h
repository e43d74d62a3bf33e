#pragma once

#include <zodar/notify.h>

#include <map>
#include <vector>

// The receivers of one object's notifications, and the broadcast to them. Receivers may come and go while
// a broadcast runs.
class ZODAR_API KCoreObjectNotify
{
public:
    bool adviseSink(IKCoreNotifyFilter* sink, bool objectIsClosing);
    bool unadviseSink(IKCoreNotifyFilter* sink);

    // The caller keeps the object alive meanwhile.
    bool broadcast(zutNotify& notify);
    bool hasReceivers() const { return !m_sinks.empty() || !m_filters.empty(); }

protected:
    std::map<int, ComPtr<IKNotifyFilter>> m_filters;

private:
    struct Sink
    {
        IKCoreNotifyFilter* receiver; // null: removed during a broadcast
        const char* className;
    };
    class Firing;

    bool offerToSinks(zutNotify& notify);
    bool offerToFilters(zutNotify& notify);
    void logBlockedDestroy(IKCoreObject* sender, std::size_t blocker) const;

    std::vector<Sink> m_sinks;
    bool m_removalPending = false;
    int m_firingDepth = 0;
};

// Adds the registration of filters.
class ZODAR_API KCoreObjectNotifyFilter : public KCoreObjectNotify
{
public:
    bool setFilter(int key, IKNotifyFilter* filter);
    bool removeFilter(int key, IKNotifyFilter* filter);
    IKNotifyFilter* filter(int key) const;
    // Drops every filter, of which one may hold the object itself.
    void releaseFilters();

    // Repeats an earlier notification to the filters that follow the model's structure.
    void replay(NotifyId id, IKCoreObject* sender) const;
};
