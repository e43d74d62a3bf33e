#include "scriptapi/vba/send_keys.h"

#include <QCoreApplication>

namespace {

struct Modifier
{
    char16_t sign;
    os::VirtualKey key;
};

// In the order in which they are released.
constexpr Modifier kModifierKeys[] = {
    {u'+', os::VirtualKey::Shift},
    {u'^', os::VirtualKey::Control},
    {u'%', os::VirtualKey::Alt},
};

} // namespace

HRESULT KSendKeys::Send(QStringView keys, bool wait)
{
    const std::optional<std::vector<KeyToken>> tokens = ParseKeys(keys);
    if (!tokens)
        return E_INVALIDARG;
    if (!m_desktop.IsConnected() || !m_desktop.CanInjectKeys())
        return E_FAIL;

    m_wait = wait;
    for (const KeyToken& token : *tokens) {
        for (int sent = 0; sent < token.count; ++sent)
            SendToken(token);
    }
    return S_OK;
}

void KSendKeys::SendToken(const KeyToken& token)
{
    for (const QChar sign : token.modifiers)
        KeyEvent(std::ranges::find(kModifierKeys, sign.unicode(), &Modifier::sign)->key, true);

    if (token.key) {
        if (token.key->needsShift)
            KeyEvent(os::VirtualKey::Shift, true);
        KeyEvent(token.key->code, true);
        KeyEvent(token.key->code, false);
        if (token.key->needsShift)
            KeyEvent(os::VirtualKey::Shift, false);
    }

    for (const Modifier& modifier : kModifierKeys) {
        if (token.modifiers.contains(QChar(modifier.sign)))
            KeyEvent(modifier.key, false);
    }
}

void KSendKeys::KeyEvent(os::VirtualKey key, bool down)
{
    // The keyboard's events that are already waiting in this thread's queue. Running the event loop would
    // also run a request's events and other posted work of scripts, in the middle of this call.
    constexpr QEvent::Type kKeyboardEvents[] = {QEvent::ShortcutOverride, QEvent::KeyPress,
                                                QEvent::KeyRelease};

    m_desktop.InjectKey(key, down);
    if (m_wait) {
        for (const QEvent::Type type : kKeyboardEvents)
            QCoreApplication::sendPostedEvents(nullptr, type);
    }
}
