#pragma once

#include <zodar/notify.h>

#include <functional>

// A sink that runs a function for each notification of one object, for as long as it exists. The function
// may answer false to stop the broadcast.
class Sink : public IKCoreNotifyFilter
{
public:
    template <class Handler>
    Sink(IKCoreObject& object, Handler handler) : m_object(&object)
    {
        if constexpr (std::is_void_v<decltype(handler(std::declval<zutNotify&>()))>)
            m_handler = [handler](zutNotify& notify) mutable { return handler(notify), true; };
        else
            m_handler = handler;
        m_object->AdviseSink(this);
    }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink() override { m_object->UnadviseSink(this); }

    bool OnNotify(zutNotify* notify) override { return m_handler(*notify); }

private:
    ComPtr<IKCoreObject> m_object;
    std::function<bool(zutNotify&)> m_handler;
};
