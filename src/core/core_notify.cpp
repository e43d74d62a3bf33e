#include <zodar/core_notify.h>

#include <suite/settings.h>
#include <zodar/host_application.h>

#include <QStringList>

#include <algorithm>
#include <typeinfo>

namespace {

constexpr int kReplayKeys[] = {0, 1, 2};

bool closingObjectsRefuseSinks()
{
    static const bool refuse =
        vrx::config::value("qeloffice/common/mossvane/denyFilterOnDestroy", true).toBool();
    return refuse;
}

bool blockedDestroyIsLogged()
{
    static const bool logged = vrx::config::value("qeloffice/common/lognotifyblocked/enable", true).toBool();
    return logged;
}

const char* classNameOf(const IKCoreNotifyFilter& sink)
{
    const char* const name = typeid(sink).name();
    return *name ? name : "UnknownType";
}

} // namespace

// While a walk over the sinks runs, their indexes must hold: removals are swept up after the outermost one.
class KCoreObjectNotify::Firing
{
public:
    explicit Firing(KCoreObjectNotify& owner) : m_owner(owner) { ++m_owner.m_firingDepth; }
    Firing(const Firing&) = delete;
    Firing& operator=(const Firing&) = delete;

    ~Firing()
    {
        if (--m_owner.m_firingDepth == 0 && std::exchange(m_owner.m_removalPending, false))
            std::erase_if(m_owner.m_sinks, [](const Sink& sink) { return !sink.receiver; });
    }

private:
    KCoreObjectNotify& m_owner;
};

bool KCoreObjectNotify::adviseSink(IKCoreNotifyFilter* sink, bool objectIsClosing)
{
    if (!sink || (objectIsClosing && closingObjectsRefuseSinks()))
        return false;
    if (std::any_of(m_sinks.begin(), m_sinks.end(), [&](const Sink& each) { return each.receiver == sink; }))
        return false;
    m_sinks.push_back({sink, classNameOf(*sink)});
    return true;
}

bool KCoreObjectNotify::unadviseSink(IKCoreNotifyFilter* sink)
{
    const auto found =
        std::find_if(m_sinks.begin(), m_sinks.end(), [&](const Sink& each) { return each.receiver == sink; });
    if (!sink || found == m_sinks.end())
        return false;

    if (m_firingDepth == 0) {
        m_sinks.erase(found);
    } else {
        *found = {};
        m_removalPending = true;
    }
    return true;
}

bool KCoreObjectNotify::broadcast(zutNotify& notify)
{
    return offerToSinks(notify) && offerToFilters(notify);
}

bool KCoreObjectNotify::offerToSinks(zutNotify& notify)
{
    const Firing firing(*this);
    // By index: a sink that is added meanwhile is reached too.
    for (std::size_t index = 0; index < m_sinks.size(); ++index) {
        IKCoreNotifyFilter* const sink = m_sinks[index].receiver;
        if (sink && !sink->OnNotify(&notify)) {
            if (notify.id == NotifyId::zutDestroy)
                logBlockedDestroy(notify.sender, index);
            return false;
        }
    }
    return true;
}

bool KCoreObjectNotify::offerToFilters(zutNotify& notify)
{
    // By key, and holding the filter: it may remove any entry, its own too.
    for (auto entry = m_filters.begin(); entry != m_filters.end();) {
        const int key = entry->first;
        if (!ComPtr(entry->second)->OnNotify(&notify))
            return false;
        entry = m_filters.upper_bound(key);
    }
    return true;
}

void KCoreObjectNotify::logBlockedDestroy(IKCoreObject* sender, std::size_t blocker) const
{
    IKApplication* const application = sender && blockedDestroyIsLogged() ? ApplicationOf(*sender) : nullptr;
    IKApplicationServices* const services = application ? application->GetApplicationServices() : nullptr;
    if (!services)
        return;

    const auto nameAt = [&](std::size_t index, const char* fallback) {
        return QString::fromLatin1(m_sinks[index].className ? m_sinks[index].className : fallback);
    };
    QStringList skipped;
    for (std::size_t index = blocker + 1; index < m_sinks.size(); ++index)
        skipped.append(nameAt(index, "?"));

    services->Trace("DocInfoTracer",
                    QStringLiteral("zutDestroy BLOCKED by filter[%1/%2]='%3' coreObj=%4 skipped=[%5]")
                        .arg(QString::number(blocker), QString::number(m_sinks.size()),
                             nameAt(blocker, "unknown"),
                             QString::number(reinterpret_cast<quintptr>(sender), 16), skipped.join(", ")));
}

bool KCoreObjectNotifyFilter::setFilter(int key, IKNotifyFilter* filter)
{
    return filter && m_filters.try_emplace(key, filter).second;
}

bool KCoreObjectNotifyFilter::removeFilter(int key, IKNotifyFilter* filter)
{
    if (!filter || this->filter(key) != filter)
        return false;
    // Released only when the map is whole again.
    const auto removed = m_filters.extract(key);
    return true;
}

IKNotifyFilter* KCoreObjectNotifyFilter::filter(int key) const
{
    const auto found = m_filters.find(key);
    return found == m_filters.end() ? nullptr : found->second.get();
}

void KCoreObjectNotifyFilter::releaseFilters()
{
    // A filter that goes may call back, and finds the map empty.
    const auto released = std::exchange(m_filters, {});
}

void KCoreObjectNotifyFilter::replay(NotifyId id, IKCoreObject* sender) const
{
    zutNotify notify(id, sender);
    for (const int key : kReplayKeys) {
        const ComPtr<IKNotifyFilter> receiver = filter(key);
        if (receiver && !receiver->OnNotify(&notify))
            return;
    }
}
