#pragma once

#include "project/events/source_interface.h"

#include <zodar/project.h>

// Hears the events of a host object, and for each runs the macro named after the object's class, "_" and the
// event. The source and the sink hold each other, and the sink holds its target, until Unadvise().
class KZybDispEventSinkImpl : public IDispatch
{
public:
    // The sink stays unconnected when the object has no events.
    void Advise(IKCoreObject* hostObject, IKJSEventCaller* target);
    void Unadvise();
    HRESULT GetHandlerName(DISPID event, QString& name) const;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    HRESULT Invoke(DISPID event, const IID&, LCID, std::uint16_t, DISPPARAMS* arguments, VARIANT* result,
                   EXCEPINFO* exception, std::uint32_t* badArgument) override;

private:
    static constexpr std::uint32_t kNotConnected = 0xFEFEFEFE;

    QString m_prefix;
    IID m_sourceIid;
    ComPtr<IKJSEventCaller> m_target;
    ComPtr<IUnknown> m_source;
    ComPtr<ITypeInfo> m_typeInfo; // of the events
    std::uint32_t m_cookie = kNotConnected;
};
