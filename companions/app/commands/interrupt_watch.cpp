#include "commands/interrupt_watch.h"

#include "commands/command_error.h"

#include <QCoreApplication>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

namespace {

std::atomic<bool> signalled = false;
std::atomic<IKTerminal*> asking = nullptr;
sem_t wakeUp;

// A signal handler may take no lock, so a thread does the work.
void onSignal(int)
{
    if (signalled.exchange(true))
        _exit(static_cast<int>(ExitStatus::Interrupted));
    sem_post(&wakeUp);
    if (IKTerminal* const terminal = asking)
        terminal->StopAsking();

    // A question that had begun before, but was not yet waiting, must not wait either.
    const int savedError = errno;
    if (const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC); nothing != -1) {
        dup2(nothing, STDIN_FILENO);
        close(nothing);
    }
    errno = savedError;
}

void watch(IV8Engine* engine)
{
    while (sem_wait(&wakeUp) != 0) {
    }
    if (signalled) {
        engine->Interrupt();
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
}

} // namespace

InterruptWatch::InterruptWatch(IV8Engine& engine, IKTerminal& terminal)
{
    asking = &terminal;
    sem_init(&wakeUp, 0, 0);
    m_thread = std::thread(watch, &engine);

    // Without SA_RESTART, a read from stdin returns.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, &m_previous);
}

InterruptWatch::~InterruptWatch()
{
    sigaction(SIGINT, &m_previous, nullptr);
    asking = nullptr;
    sem_post(&wakeUp);
    m_thread.join();
    sem_destroy(&wakeUp);
}

bool InterruptWatch::interrupted()
{
    return signalled;
}
