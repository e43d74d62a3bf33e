/*
 * An event is a pipe that holds bytes while it is set: Set writes one, and a waiter polls its
 * pipes and drains the first that is ready. Poll tells only that bytes were there; the read in
 * take() decides which of several waiters gets the signal. The others go on waiting towards the
 * same deadline.
 */
#include <os/named_event.h>

#include <QDeadlineTimer>
#include <QVarLengthArray>

#include <cerrno>

#include <poll.h>
#include <sched.h>

namespace os {

void NamedEvent::Set() const
{
    // A pipe that is full is set already.
    const char signal = 0;
    std::ignore = write(m_pipe.file().get(), &signal, sizeof signal);
}

NamedEvent::WaitResult NamedEvent::WaitForAny(std::initializer_list<const NamedEvent*> events,
                                              std::chrono::milliseconds limit,
                                              std::chrono::microseconds awake)
{
    QVarLengthArray<pollfd, 4> pipes;
    for (const NamedEvent* const event : events) {
        if (!event->m_pipe.file())
            return {};
        pipes.append({event->m_pipe.file().get(), POLLIN, 0});
    }

    const QDeadlineTimer deadline(limit.count());
    // kForever is -1, so the minimum would end the waking phase before it began.
    const auto awakeUntil = std::chrono::steady_clock::now()
                            + (limit == kForever ? awake : std::min<std::chrono::microseconds>(awake, limit));
    for (;;) {
        const bool awakeStill = std::chrono::steady_clock::now() < awakeUntil;
        const int ready =
            poll(pipes.data(), pipes.size(), awakeStill ? 0 : static_cast<int>(deadline.remainingTime()));
        if (ready == 0 && awakeStill) {
            sched_yield();
            continue;
        }
        // An interrupted poll passes by the loop below and polls again with the time that remains.
        if (ready == 0 || (ready < 0 && errno != EINTR))
            return {.timedOut = ready == 0};
        for (int index = 0; ready > 0 && index < pipes.size(); ++index) {
            const NamedEvent* const event = std::data(events)[index];
            if (pipes[index].revents & ~POLLIN)
                return {};
            if (pipes[index].revents && event->take())
                return {event};
        }
    }
}

// False when another waiter was quicker.
bool NamedEvent::take() const
{
    char signals[256];
    bool taken = false;
    // A full buffer may leave more behind: 300 queued bytes take two reads, 256 and 44, and count
    // as one signal.
    for (ssize_t count = std::ssize(signals); count == std::ssize(signals);) {
        count = read(m_pipe.file().get(), signals, sizeof signals);
        taken |= count > 0;
    }
    return taken;
}

} // namespace os
