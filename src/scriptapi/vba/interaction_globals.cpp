#include "scriptapi/vba/globals.h"

#include "script/variant_array.h"
#include "scriptapi/core/argument_check.h"
#include "scriptapi/core/display_text.h"
#include "scriptapi/vba/send_keys.h"

#include <os/desktop.h>
#include <os/start_program.h>
#include <zodar/ide.h>
#include <zodar/notify.h>

#include <QCoreApplication>

#include <thread>

namespace VbaGlobal {
namespace {

using namespace std::chrono_literals;

// A question's texts go whole, zero units too; one that is not given is null.
UniqueBstr textOrNull(JSApiArguments& arguments, int index)
{
    return IsGiven(arguments, index) ? MakeBstr(arguments[index].ToStringView()) : nullptr;
}

// The editor answers, so it must exist.
template <NotifyId question, class... Arguments>
void ask(IZYB* root, Arguments... arguments)
{
    if (const ComPtr ide = Query<IKJSIDE>(root)) {
        ide->EnsureMainWindow();
        Notify<question>(*ide, ide.get(), arguments...);
    }
}

// A program that has just been started needs a moment to show its window.
std::optional<os::Desktop::WindowId> awaitWindowOfProcess(const os::Desktop& desktop, qint64 processId)
{
    constexpr int kPasses = 3;

    std::optional<os::Desktop::WindowId> window;
    for (int pass = 0; pass < kPasses && !window; ++pass) {
        window = desktop.FindWindowOfProcess(processId);
        std::this_thread::sleep_for(100ms);
    }
    return window;
}

} // namespace

HRESULT MsgBox(JSApiCall* call)
{
    JSApiArguments& arguments = call->arguments;
    const auto buttons = static_cast<std::uint32_t>(IsGiven(arguments, 1) ? arguments[1].ToInt64() : 0);
    int answer = 0;
    ask<NotifyId::MessageBox>(call->ide, MakeBstr(DisplayText(arguments[0])).get(),
                              textOrNull(arguments, 2).get(), buttons, &answer);
    call->result.SetI4(answer);
    return S_OK;
}

HRESULT InputBox(JSApiCall* call)
{
    constexpr int kAnywhere = -1;

    JSApiArguments& arguments = call->arguments;
    const auto position = [&](int index) {
        return IsGiven(arguments, index) ? arguments[index].ToI4() : kAnywhere;
    };
    BSTR answer = nullptr;
    ask<NotifyId::InputBox>(call->ide, &answer, MakeBstr(DisplayText(arguments[0])).get(),
                            textOrNull(arguments, 1).get(), textOrNull(arguments, 2).get(), position(3),
                            position(4));
    call->result.SetString(BstrView(UniqueBstr(answer).get()));
    return S_OK;
}

HRESULT AppActivate(JSApiCall* call)
{
    os::Desktop desktop;
    if (!desktop.IsConnected())
        return E_FAIL;

    KJSVariant& target = call->arguments[0];
    std::optional<os::Desktop::WindowId> window;
    if (target.IsInteger())
        window = awaitWindowOfProcess(desktop, target.ToI4());
    else if (target.IsString() || target.vt == EngineKind::Text)
        window = desktop.FindWindowByTitle(target.ToQString());
    return window && desktop.Activate(*window) ? S_OK : E_FAIL;
}

// The window style is accepted and not used: here a program decides that for itself.
HRESULT Shell(JSApiCall* call)
{
    const std::optional<qint64> processId =
        os::StartProgram(call->arguments[0].ToQString().replace(u'\\', u'/'));
    if (!processId)
        return E_FAIL;
    call->result.SetUInt(*processId, VT_UI4);
    return S_OK;
}

HRESULT Beep(JSApiCall*)
{
    constexpr int kHertz = 523;

    if (os::Desktop desktop; desktop.IsConnected())
        desktop.Beep(kHertz, 700ms);
    return S_OK;
}

HRESULT DoEvents(JSApiCall*)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return S_OK;
}

HRESULT Choose(JSApiCall* call)
{
    std::vector<KJSVariant> choices;
    SafeArrayToVariants(call->arguments[1], choices);
    const int index = call->arguments[0].ToI4();
    if (index < 1 || index > std::ssize(choices))
        return E_FAIL;
    call->result = std::move(choices[index - 1]);
    return S_OK;
}

HRESULT SendKeys(JSApiCall* call)
{
    JSApiArguments& arguments = call->arguments;
    return KSendKeys().Send(arguments[0].ToStringView(), arguments.count > 1 && arguments[1].ToBool());
}

} // namespace VbaGlobal
