#pragma once

#include <zodar/engine.h>
#include <zodar/terminal.h>

#include <csignal>
#include <thread>

// While it exists, Ctrl-C stops the running script, a wait for input and the event loop, so that the command
// can shut down in order; the terminal asks nothing after it, whatever the script reaches before it stops. A
// second Ctrl-C ends the process at once. There is one at a time.
class InterruptWatch
{
public:
    InterruptWatch(IV8Engine& engine, IKTerminal& terminal);
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
    ~InterruptWatch();

    static bool interrupted();

private:
    struct sigaction m_previous = {};
    std::thread m_thread;
};
