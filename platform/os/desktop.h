#pragma once

#include <com/export.h>
#include <os/virtual_key.h>

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace os {

// A connection to the user's X11 display, for the length of one task.
class ZODAR_API Desktop
{
public:
    using WindowId = unsigned long;

    Desktop();
    ~Desktop();

    // False when there is no display. Nothing else may be called then.
    bool IsConnected() const;

    // The first top-level window with exactly this title, and the first of a process.
    std::optional<WindowId> FindWindowByTitle(const QString& title) const;
    std::optional<WindowId> FindWindowOfProcess(qint64 processId) const;
    // Whether the window has the keyboard focus afterwards.
    bool Activate(WindowId window);

    bool CanInjectKeys() const;
    // Returns once the display has taken the event. A key that the keyboard lacks is left out.
    void InjectKey(VirtualKey key, bool down);

    void Beep(int hertz, std::chrono::milliseconds duration);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace os
