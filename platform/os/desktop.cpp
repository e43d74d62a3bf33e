/*
 * Finds and activates windows, injects key events and sounds the bell over one Xlib connection.
 * The private Connection owns the display and wraps the requests, and the public methods combine
 * them. Search and activation both turn on whether the root window lists managed windows: if so,
 * that list is searched and the window manager is asked for the focus; if not, the root's visible
 * children are searched and the focus is set directly. X errors are swallowed while the connection
 * lives, so a failed request shows only in return values or in outputs that keep their initial
 * values.
 */
#include <os/desktop.h>

#include <functional>
#include <thread>

#include <X11/XF86keysym.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace os {
namespace {

using namespace std::chrono_literals;

// Memory allocated by Xlib has to go back through XFree. unique_ptr skips the deleter for a null
// pointer, so a request that returned nothing needs no extra check.
struct XMemoryDeleter
{
    void operator()(void* memory) const { XFree(memory); }
};
template <class T>
using XMemory = std::unique_ptr<T, XMemoryDeleter>;

// `count` keys in a row whose symbols follow each other too.
struct KeyRow
{
    // Key `first` + n has the symbol `symbol` + n for every n below `count`: 'C' lies 2 after 'A'
    // and so gives XK_a + 2, which is XK_c.
    VirtualKey first;
    KeySym symbol;
    int count = 1;
};

// A later row for the same key serves where the keyboard lacks the symbol of an earlier one.
constexpr KeyRow kKeys[] = {
    {VirtualKey{'0'}, XK_0, 10},
    {VirtualKey{'A'}, XK_a, 26},
    {VirtualKey::Keypad0, XK_KP_0, 10},
    {VirtualKey::F1, XK_F1, 24},
    {VirtualKey::F13, XF86XK_Tools},
    {VirtualKey::F14, XF86XK_Launch5, 5},
    {VirtualKey::Backspace, XK_BackSpace},
    {VirtualKey::Tab, XK_Tab},
    {VirtualKey::Clear, XK_Clear},
    {VirtualKey::Clear, XK_KP_Begin},
    {VirtualKey::Enter, XK_Return},
    {VirtualKey::Shift, XK_Shift_L},
    {VirtualKey::Control, XK_Control_L},
    {VirtualKey::Alt, XK_Alt_L},
    {VirtualKey::Pause, XK_Pause},
    {VirtualKey::CapsLock, XK_Caps_Lock},
    {VirtualKey::Escape, XK_Escape},
    {VirtualKey::Space, XK_space},
    {VirtualKey::PageUp, XK_Page_Up},
    {VirtualKey::PageDown, XK_Page_Down},
    {VirtualKey::End, XK_End},
    {VirtualKey::Home, XK_Home},
    {VirtualKey::Left, XK_Left},
    {VirtualKey::Up, XK_Up},
    {VirtualKey::Right, XK_Right},
    {VirtualKey::Down, XK_Down},
    {VirtualKey::PrintScreen, XK_Print},
    {VirtualKey::Insert, XK_Insert},
    {VirtualKey::Delete, XK_Delete},
    {VirtualKey::Help, XK_Help},
    {VirtualKey::LeftSuper, XK_Super_L},
    {VirtualKey::RightSuper, XK_Super_R},
    {VirtualKey::Menu, XK_Menu},
    {VirtualKey::KeypadMultiply, XK_KP_Multiply},
    {VirtualKey::KeypadPlus, XK_KP_Add},
    {VirtualKey::KeypadMinus, XK_KP_Subtract},
    {VirtualKey::KeypadDecimal, XK_KP_Delete},
    {VirtualKey::KeypadDivide, XK_KP_Divide},
    {VirtualKey::NumLock, XK_Num_Lock},
    {VirtualKey::ScrollLock, XK_Scroll_Lock},
    {VirtualKey::Semicolon, XK_semicolon},
    {VirtualKey::Equals, XK_equal},
    {VirtualKey::Comma, XK_comma},
    {VirtualKey::Minus, XK_minus},
    {VirtualKey::Period, XK_period},
    {VirtualKey::Slash, XK_slash},
    {VirtualKey::Grave, XK_grave},
    {VirtualKey::LeftBracket, XK_bracketleft},
    {VirtualKey::Backslash, XK_backslash},
    {VirtualKey::RightBracket, XK_bracketright},
    {VirtualKey::Apostrophe, XK_apostrophe},
};

// Any window may vanish between two requests, and Xlib's own handler would end the process for it.
int ignoreError(Display*, XErrorEvent*)
{
    // Xlib ignores the value; what counts is that the handler returns.
    return 0;
}

} // namespace

struct Desktop::Connection
{
    ~Connection()
    {
        // Closed before the old handler comes back, because XCloseDisplay still completes
        // outstanding requests and their errors must reach ignoreError. The display is null when
        // none could be opened.
        if (display)
            XCloseDisplay(display);
        XSetErrorHandler(previousHandler);
    }

    // False has the server create an atom that does not exist yet, so a name nobody has used
    // simply leads to a property that no window has.
    Atom atom(const char* name) const { return XInternAtom(display, name, False); }
    Window root() const { return DefaultRootWindow(display); }

    // Xlib hands out items of 32 bits as longs.
    template <class Item>
    std::vector<Item> property(Window window, const char* name) const
    {
        // Counted in units of 32 bits whatever the item, so at most 256 KiB are read and a longer
        // property is cut off there.
        constexpr long kMostWords = 1 << 16;
        // The item's size cannot be used directly: long and Window take 64 bits on 64-bit Linux,
        // yet stand for items of format 32.
        constexpr int kFormat = sizeof(Item) == 1 ? 8 : 32;

        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long rest = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, atom(name), 0, kMostWords, False, AnyPropertyType, &type, &format,
                           &count, &rest, &data);
        const XMemory<Item> items(reinterpret_cast<Item*>(data));
        // A missing property or a failed request leaves the format at 0. That and a property of
        // another format give an empty vector, so the data is never read with the wrong item size.
        return format == kFormat ? std::vector(items.get(), items.get() + count) : std::vector<Item>();
    }

    QString titleOf(Window window) const
    {
        const auto decode = [&](const char* name, QString (*decoder)(const char*, int)) {
            const std::vector<char> bytes = property<char>(window, name);
            return decoder(bytes.data(), static_cast<int>(bytes.size()));
        };
        // _NET_WM_NAME holds UTF-8 and is preferred; WM_NAME serves windows that do not set it.
        const QString title = decode("_NET_WM_NAME", QString::fromUtf8);
        return title.isEmpty() ? decode("WM_NAME", QString::fromLatin1) : title;
    }

    // Empty without a window manager.
    std::vector<Window> managedWindows() const { return property<Window>(root(), "_NET_CLIENT_LIST"); }

    // The uppermost first.
    std::vector<Window> visibleChildrenOfRoot() const
    {
        Window ignored = None;
        Window* children = nullptr;
        unsigned count = 0;
        // Reports the children from the bottom up, hence the reversal below. On failure the
        // pointer stays null and the count 0, which makes an empty range.
        XQueryTree(display, root(), &ignored, &ignored, &children, &count);
        const XMemory<Window> owner(children);

        std::vector<Window> windows(children, children + count);
        std::ranges::reverse(windows);
        std::erase_if(windows, [this](Window window) {
            XWindowAttributes attributes{};
            // A window that vanished since the query has no attributes any more and is dropped as
            // well.
            return !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable;
        });
        return windows;
    }

    // Turns to the root's children only when the managed list is empty, not when nothing in it
    // matches. The first hit wins, which among the root's children is the uppermost one.
    std::optional<Window> findTopLevel(const std::function<bool(Window)>& isWanted) const
    {
        const std::vector<Window> managed = managedWindows();
        for (const Window window : managed.empty() ? visibleChildrenOfRoot() : managed) {
            if (isWanted(window))
                return window;
        }
        return std::nullopt;
    }

    // XGetInputFocus waits for a reply, so the server has dealt with both earlier requests by
    // then. If the window is gone or not viewable, setting the focus fails silently and the
    // comparison gives the answer.
    bool activateDirectly(Window window) const
    {
        XRaiseWindow(display, window);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        Window focused = None;
        int revertTo = 0;
        XGetInputFocus(display, &focused, &revertTo);
        return focused == window;
    }

    // The window manager decides, and takes its time.
    bool activateThroughManager(Window window) const
    {
        constexpr long kOnBehalfOfTheUser = 2;
        // With 10 ms between looks, the window manager gets about half a second.
        constexpr int kLooks = 50;

        XEvent request{.xclient = {.type = ClientMessage,
                                   .window = window,
                                   .message_type = atom("_NET_ACTIVE_WINDOW"),
                                   .format = 32,
                                   .data = {.l = {kOnBehalfOfTheUser, CurrentTime}}}};
        // The event goes to the root window with these masks because that is where a window
        // manager listens for requests.
        XSendEvent(display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        for (int look = 0; look < kLooks; ++look) {
            // Reading the property waits for a reply and thereby also pushes the request above out
            // of Xlib's buffer.
            const std::vector<Window> active = property<Window>(root(), "_NET_ACTIVE_WINDOW");
            if (!active.empty() && active.front() == window)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Tries the rows in table order and moves on when the keyboard has no key for a symbol: Clear
    // asks for XK_Clear first and then for XK_KP_Begin. Since 0 is no valid key code, it stands
    // for a key that was not found.
    KeyCode keyCodeOf(VirtualKey key) const
    {
        for (const KeyRow& row : kKeys) {
            const int offset = static_cast<int>(key) - static_cast<int>(row.first);
            if (offset < 0 || offset >= row.count)
                continue;
            if (const KeyCode code = XKeysymToKeycode(display, row.symbol + offset))
                return code;
        }
        return 0;
    }

    void setBell(int hertz, int milliseconds) const
    {
        XKeyboardControl bell{.bell_pitch = hertz, .bell_duration = milliseconds};
        // Only the fields named in the mask are sent, so the bell's volume and the other keyboard
        // settings stay as they are.
        XChangeKeyboardControl(display, KBBellPitch | KBBellDuration, &bell);
    }

    // Must stay declared before `display`: members are initialised in this order, so the handler
    // is in place before the connection opens.
    XErrorHandler previousHandler = XSetErrorHandler(ignoreError);
    Display* display = XOpenDisplay(nullptr);
};

Desktop::Desktop() : m_connection(std::make_unique<Connection>()) {}

// Defined here because the unique_ptr can delete a Connection only where that type is complete.
Desktop::~Desktop() = default;

bool Desktop::IsConnected() const
{
    return m_connection->display != nullptr;
}

std::optional<Desktop::WindowId> Desktop::FindWindowByTitle(const QString& title) const
{
    return m_connection->findTopLevel([&](Window window) { return m_connection->titleOf(window) == title; });
}

std::optional<Desktop::WindowId> Desktop::FindWindowOfProcess(qint64 processId) const
{
    return m_connection->findTopLevel([&](Window window) {
        // Compares whole vectors, so a window without the property yields an empty one and does
        // not match.
        return m_connection->property<long>(window, "_NET_WM_PID") == std::vector<long>{processId};
    });
}

bool Desktop::Activate(WindowId window)
{
    // An empty list is taken as a sign that no window manager runs and nobody would answer a
    // request.
    return m_connection->managedWindows().empty() ? m_connection->activateDirectly(window)
                                                  : m_connection->activateThroughManager(window);
}

bool Desktop::CanInjectKeys() const
{
    int ignored = 0;
    return XTestQueryExtension(m_connection->display, &ignored, &ignored, &ignored, &ignored);
}

void Desktop::InjectKey(VirtualKey key, bool down)
{
    if (const KeyCode code = m_connection->keyCodeOf(key)) {
        // Sends one half of a keystroke; the key counts as held until a second call with `down`
        // false.
        XTestFakeKeyEvent(m_connection->display, code, down, CurrentTime);
        // Without this the event could wait in Xlib's buffer, and pauses that a caller makes
        // between keys would be lost.
        XSync(m_connection->display, False);
    }
}

// Pitch and duration are settings of the server, not part of the bell request. They are therefore
// read first, replaced for one XBell and put back; the server takes the requests in order, so no
// wait is needed in between.
void Desktop::Beep(int hertz, std::chrono::milliseconds duration)
{
    XKeyboardState usual{};
    XGetKeyboardControl(m_connection->display, &usual);
    m_connection->setBell(hertz, static_cast<int>(duration.count()));
    // The percentage is relative to the user's bell volume, and 0 leaves it unchanged.
    XBell(m_connection->display, 0);
    m_connection->setBell(static_cast<int>(usual.bell_pitch), static_cast<int>(usual.bell_duration));
}

} // namespace os
