#pragma once

#include "scriptapi/vba/key_notation.h"

#include <com/result.h>
#include <os/desktop.h>

// Types into the window that has the keyboard focus.
class KSendKeys
{
public:
    // Sends nothing of a text with a syntax error. With `wait`, the key events that wait in this thread's
    // queue are handled after each key, and nothing else is.
    HRESULT Send(QStringView keys, bool wait);

private:
    void SendToken(const KeyToken& token);
    void KeyEvent(os::VirtualKey key, bool down);

    os::Desktop m_desktop;
    bool m_wait = false;
};
