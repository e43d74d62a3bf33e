#pragma once

#include <com/connection_point.h>
#include <com/type_library.h>
#include <zodar/host_application.h>

#include <map>
#include <span>

// The automation side of the application or of a document: a class with events and nothing else. Its owner
// keeps it as the filter kEventSourceFilter, where projects look for it.
class KEventSource : public IKNotifyFilter,
                     public IDispatch,
                     public IConnectionPointContainer,
                     public IConnectionPoint
{
public:
    KEventSource(IKCoreObject& owner, const QString& className, const QStringList& events);

    // Calls every listener. The arguments are in the event's order; one by reference carries an answer back.
    // An event that the class does not have is not raised.
    void Raise(const QString& event, std::span<const VARIANT> arguments = {});

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override = 0;
    std::uint32_t Release() override = 0;

    // IKNotifyFilter
    bool OnNotify(zutNotify*) override { return true; }

    // IDispatch
    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID, ITypeInfo** info) override;
    HRESULT Invoke(DISPID, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                   std::uint32_t*) override
    {
        return E_NOTIMPL;
    }

    // IConnectionPointContainer
    HRESULT FindConnectionPoint(const IID& events, IConnectionPoint** point) override;

    // IConnectionPoint
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

private:
    IKCoreObject& m_owner;
    QStringList m_events;
    ComPtr<ITypeLib> m_types;
    std::map<std::uint32_t, ComPtr<IDispatch>> m_sinks; // by cookie
    std::uint32_t m_lastCookie = 0;
};

// Of the application or of a document; null when it has no events.
inline KEventSource* EventsOf(IKCoreObject& object)
{
    return dynamic_cast<KEventSource*>(object.GetFilter(kEventSourceFilter));
}
