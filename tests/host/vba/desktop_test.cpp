/*
 * Starts a private X server, lets macros activate windows and send keys there, and reads back what
 * arrived. SetUp puts the server's number into DISPLAY, so that the test and the macros meet on
 * the same display. The windows made by show carry the title and process number that AppActivate
 * looks for, and keysOf drains their queued events. NoDesktop calls the same functions without
 * that server and expects them to fail.
 */
#include "support/sink.h"
#include "vba_test.h"

#include <QKeyEvent>
#include <QProcess>

namespace {

// Notes the key events that are posted to it.
class KeyLog : public QObject
{
public:
    explicit KeyLog(QStringList& log) : m_log(log) {}

    void post()
    {
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    }

private:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::event(event);
        m_log += "key";
        return true;
    }

    QStringList& m_log;
};

} // namespace

// Last, because of its macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// A display of the test's own, without a window manager.
class Desktop : public VbaTest
{
protected:
    void SetUp() override
    {
        // With -displayfd 1 the server picks a free display number and writes it to its standard
        // output: the line "5" makes DISPLAY ":5".
        m_server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "64x64x8"});
        while (!m_server.canReadLine())
            ASSERT_TRUE(m_server.waitForReadyRead(120'000)) << "Xvfb did not start.";
        qputenv("DISPLAY", ':' + m_server.readLine().trimmed());
        m_display = XOpenDisplay(nullptr);
        ASSERT_TRUE(m_display);
    }

    void TearDown() override
    {
        // Null when SetUp stopped at an assertion, since TearDown runs even then.
        if (m_display)
            XCloseDisplay(m_display);
        qunsetenv("DISPLAY");
        m_server.terminate();
        m_server.waitForFinished();
    }

    Window show(const char* title, long processId)
    {
        const Window window =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 9, 9, 0, 0, 0);
        XStoreName(m_display, window, title);
        // Xlib takes data of format 32 as an array of long, even where long has 64 bits, so
        // processId must stay a long.
        XChangeProperty(m_display, window, XInternAtom(m_display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&processId), 1);
        XSelectInput(m_display, window, KeyPressMask | KeyReleaseMask);
        XMapWindow(m_display, window);
        // Waits until the server has handled the requests, so that the window exists before a
        // macro looks for it.
        XSync(m_display, False);
        return window;
    }

    // The keys that went down (>) and up (<) in the window since it was last asked.
    QString keysOf(Window window)
    {
        XSync(m_display, False);
        QString keys;
        // Index 0 names a key without its modifiers, so a B shows as b between Shift_L going down
        // and up.
        for (XEvent event; XCheckWindowEvent(m_display, window, KeyPressMask | KeyReleaseMask, &event);)
            keys += (event.type == KeyPress ? ">" : "<")
                    + QString(XKeysymToString(XLookupKeysym(&event.xkey, 0)));
        return keys;
    }

private:
    QProcess m_server;
    Display* m_display = nullptr;
};

using NoDesktop = VbaTest;

} // namespace

TEST_F(Desktop, TheActivatedWindowGetsTheKeys)
{
    const Window first = show("First", 4001);
    const Window second = show("Second", 4002);

    expectAll({{"AppActivate('First'), SendKeys('aB{LEFT 2}~'), Beep()", "undefined"},
               {"AppActivate(4002), SendKeys('%^(/){F2}', true)", "undefined"}});
    // The second window is still the active one, so its log below also shows that the malformed
    // 'abc{' typed none of its valid start.
    expectFailures({"AppActivate('Firs')", "AppActivate(4003)", "AppActivate(4001.5)", "SendKeys('abc{')"});

    EXPECT_EQ(keysOf(first), ">a<a>Shift_L>b<b<Shift_L>Left<Left>Left<Left>Return<Return");
    EXPECT_EQ(keysOf(second), ">Alt_L>Control_L>slash<slash<Control_L<Alt_L>F2<F2");
}

// A request's event is posted script work; a key event is what the host's windows would handle.
TEST_F(Desktop, WaitingForTheKeysRunsNoScript)
{
    // Writes into the same list as Debug.Print, which puts keys and printed lines in one order.
    KeyLog receiver(output);
    bool posted = false;
    // The first printed line posts the key, so it is already queued when SendKeys starts to wait;
    // later lines post none.
    const Sink editor(ide, [&](zutNotify& notify) {
        if (notify.id == NotifyId::OutputText && !std::exchange(posted, true))
            receiver.post();
    });

    runBody(R"(
        const request = new XMLHttpRequest();
        request.onloadend = () => Debug.Print("loadend");
        request.open("GET", "ftp://127.0.0.1/none");
        request.send();
        Debug.Print("before");
        SendKeys("ab", true);
        Debug.Print("after");)");
    EXPECT_EQ(output, QStringList({"before", "key", "after", "loadend"}));
}

TEST_F(NoDesktop, KeysAndActivationFail)
{
    expectFailures({"SendKeys('a')", "AppActivate('First')"});
}
