#pragma once

#include <os/shared_name.h>

#include <chrono>
#include <initializer_list>

namespace os {

// A signal between the threads and processes of one user. It stays set until one wait takes it; setting it
// again meanwhile adds nothing. One that could not be created is never set, and waits on it fail.
class ZODAR_API NamedEvent
{
public:
    struct WaitResult
    {
        const NamedEvent* signalled = nullptr; // null also when the wait failed
        bool timedOut = false;
    };

    static constexpr std::chrono::milliseconds kForever{-1};

    // Creates the event, not set, or opens the one that has this name.
    explicit NamedEvent(const QString& name) : m_pipe(name, SharedName::Kind::Pipe) {}

    void Set() const;
    bool Wait(std::chrono::milliseconds limit) const { return WaitForAny({this}, limit).signalled; }
    // Takes the first event that is set, and leaves the others as they are. For the first `awake` of the
    // wait the thread keeps looking instead of sleeping, and lets any other thread that is ready run first: a
    // signal that comes meanwhile costs no wake-up, which takes longer than many a whole answer.
    static WaitResult WaitForAny(std::initializer_list<const NamedEvent*> events,
                                 std::chrono::milliseconds limit, std::chrono::microseconds awake = {});

private:
    bool take() const;

    SharedName m_pipe; // holds bytes while the event is set
};

} // namespace os
