// Any text is safe as a paused event, as a console event and as the reply to any request.

#include "bridge/debugger/reply_callbacks.h"
#include "host/host.h"

#include <zodar/zodar.h>

#include <cstdlib>

namespace {

IKJSProject& openProject(Host& host)
{
    IKJSProject& project = host.open("Fuzz");
    for (const char* code : {"function first() {\n}", "function second() {\n}"})
        Query<IKJSModuleCode>(project.GetModules()->AddModule(ModuleType::Code, false))
            ->GetDocument()
            ->SetPlainText(code);
    if (FAILED(project.Compile()) || project.GetScriptId() == 0)
        std::abort();
    return project;
}

// Takes the editor's place, which would print and ask.
struct Silence : IKNotifyFilter
{
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    bool OnNotify(zutNotify*) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    static Host host;
    static IKJSProject& project = openProject(host);
    IKJSIDE& ide = host.ide();
    ide.SetFilter(IKJSIDE::kMainWindowFilter, nubo::KComObject<Silence>::Create().get());

    // "@" stands for the id of the project's script, so that frames land in its modules.
    const QString text =
        QString::fromUtf8(data, static_cast<int>(size)).replace(u'@', QString::number(project.GetScriptId()));
    for (const HostCommandId id :
         {HostCommandId::Paused, HostCommandId::ConsoleEvent, HostCommandId::Resumed}) {
        const HostCommand command{.command = id, .argument = Utf16(text)};
        Query<IZYB>(&ide)->ExecuteCommand(&command);
        ide.GetDebugger()->ShowCallFrame(static_cast<int>(size % 5) - 1);
    }

    V8LocationBreakPoint location;
    KDefaultCallback evaluation(&ide);
    KSetBreakPointCallback breakPoint(&ide, location);
    KGetRemoteObjectIdCallback object(&ide);
    KSetBreakpointOnFunctionCallCallback onCall(&ide);
    for (KDefaultCallback* const callback :
         std::initializer_list<KDefaultCallback*>{&evaluation, &breakPoint, &object, &onCall})
        callback->OnResponse(Utf16(text));
    evaluation.OnError(Utf16(text));
    return 0;
}
