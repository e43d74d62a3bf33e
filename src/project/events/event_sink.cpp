/*
 * Connects a sink to the default event interface of a host object and turns each event's DISPID
 * into a handler name for the target to run. Advise drops an earlier connection first, so a sink
 * has one source at a time.
 */
#include "project/events/event_sink.h"

#include <zodar/host_application.h>

void KZybDispEventSinkImpl::Advise(IKCoreObject* hostObject, IKJSEventCaller* target)
{
    Unadvise();
    m_target = target;
    m_source = hostObject ? hostObject->GetFilter(kEventSourceFilter) : nullptr;

    SourceInterface found;
    if (FAILED(FindDefaultSourceInterface(Query<IDispatch>(m_source.get()).get(), found)))
        return;
    m_prefix = found.className;
    // Must be set before point->Advise, during which the source may ask QueryInterface for this
    // interface.
    m_sourceIid = found.iid;
    m_typeInfo = found.eventInfo;

    ComPtr<IConnectionPoint> point;
    if (SUCCEEDED(FindConnectionPoint(m_source.get(), m_sourceIid, point.put()))
        && FAILED(point->Advise(this, &m_cookie)))
        m_cookie = kNotConnected;
}

void KZybDispEventSinkImpl::Unadvise()
{
    // The connection may hold the last other reference to this sink; without this one, ending it
    // could destroy the object before its members are reset.
    const ComPtr self(this);
    ComPtr<IConnectionPoint> point;
    if (m_cookie != kNotConnected && SUCCEEDED(FindConnectionPoint(m_source.get(), m_sourceIid, point.put())))
        point->Unadvise(m_cookie);
    m_cookie = kNotConnected;
    m_typeInfo.reset();
    m_source.reset();
    m_target.reset();
}

HRESULT KZybDispEventSinkImpl::GetHandlerName(DISPID event, QString& name) const
{
    const QString member = m_typeInfo ? NameIn(*m_typeInfo, event) : QString();
    if (member.isEmpty())
        return E_FAIL;
    // Class Document and event Open give Document_Open.
    name = m_prefix + '_' + member;
    return S_OK;
}

HRESULT KZybDispEventSinkImpl::QueryInterface(const IID& iid, void** object)
{
    // Events arrive through Invoke, so the source's own event interface is answered with
    // IDispatch.
    const bool isEventInterface = iid == m_sourceIid && iid != IID();
    return AnswerQuery<IDispatch>(this, isEventInterface ? IDispatch::kIid : iid, object);
}

HRESULT KZybDispEventSinkImpl::Invoke(DISPID event, const IID&, LCID, std::uint16_t, DISPPARAMS* arguments,
                                      VARIANT* result, EXCEPINFO* exception, std::uint32_t* badArgument)
{
    QString handler;
    if (const HRESULT named = GetHandlerName(event, handler); FAILED(named))
        return named;
    // The handler may close its project, which then lets go of this sink.
    const ComPtr target = m_target;
    return target ? target->CallEventHandler(Utf16(handler), arguments, result, exception, badArgument)
                  : E_FAIL;
}
