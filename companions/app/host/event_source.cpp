#include "host/event_source.h"

#include <zodar/host_api.h>

namespace {

constexpr IID kObjectInterface{"4C1D7E92-5A38-4B60-9F27-E83B06D5A1C4"};
constexpr IID kEventInterface{"4C1D7E93-5A38-4B60-9F27-E83B06D5A1C4"};
constexpr IID kClass{"4C1D7E94-5A38-4B60-9F27-E83B06D5A1C4"};

// Their places in the type library.
constexpr HREFTYPE kObjectType = 0;
constexpr HREFTYPE kEventType = 1;

} // namespace

KEventSource::KEventSource(IKCoreObject& owner, const QString& className, const QStringList& events)
    : m_owner(owner), m_events(events),
      m_types(CreateTypeLibrary({
          {.name = '_' + className, .guid = kObjectInterface},
          {.name = className + "Events", .guid = kEventInterface, .members = events},
          {.name = className,
           .guid = kClass,
           .kind = TKIND_COCLASS,
           .interfaces = {{kObjectType, IMPLTYPEFLAG_FDEFAULT},
                          {kEventType, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}}},
      }))
{}

void KEventSource::Raise(const QString& event, std::span<const VARIANT> arguments)
{
    const DISPID id = m_events.indexOf(event);
    if (id < 0)
        return;

    std::vector<VARIANT> lastFirst(arguments.rbegin(), arguments.rend());
    DISPPARAMS parameters{.rgvarg = lastFirst.data(), .cArgs = static_cast<std::uint32_t>(lastFirst.size())};
    // A listener may close any document, and so take listeners away.
    const ComPtr self(this);
    for (const auto& [cookie, sink] : std::map(m_sinks)) {
        if (m_sinks.contains(cookie))
            sink->Invoke(id, {}, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    }
}

HRESULT KEventSource::QueryInterface(const IID& iid, void** object)
{
    // CreateObject hands this object to a macro that asks for the application it runs in.
    if (iid == IKScriptableApplication::kIid)
        return m_owner.QueryInterface(iid, object);
    return AnswerQuery<IKNotifyFilter, IDispatch, IConnectionPointContainer>(this, iid, object);
}

HRESULT KEventSource::GetTypeInfoCount(std::uint32_t* count)
{
    *count = 1;
    return S_OK;
}

HRESULT KEventSource::GetTypeInfo(std::uint32_t index, LCID, ITypeInfo** info)
{
    return index == 0 ? m_types->GetTypeInfo(kObjectType, info) : DISP_E_BADINDEX;
}

HRESULT KEventSource::FindConnectionPoint(const IID& events, IConnectionPoint** point)
{
    if (events != kEventInterface)
        return E_NOINTERFACE;
    *point = ComPtr<IConnectionPoint>(this).detach();
    return S_OK;
}

HRESULT KEventSource::Advise(IUnknown* sink, std::uint32_t* cookie)
{
    void* listener = nullptr;
    if (!sink || FAILED(sink->QueryInterface(kEventInterface, &listener)))
        return E_NOINTERFACE;
    *cookie = ++m_lastCookie;
    m_sinks[*cookie] = ComPtr<IDispatch>::adopt(static_cast<IDispatch*>(listener));
    return S_OK;
}

HRESULT KEventSource::Unadvise(std::uint32_t cookie)
{
    return m_sinks.extract(cookie) ? S_OK : E_INVALIDARG;
}
