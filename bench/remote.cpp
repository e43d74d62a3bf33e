#include "host/host.h"
#include "support/ratio.h"

#include <zodar/zodar.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRoundTrips = 1000;
constexpr char kMacros[] = R"(
    var other;
    function Start() { other = CreateObject("kqel.application"); }
    function Read() { for (let i = 0; i < %1; ++i) other.ProcessId; }
    function Stop() { other.Quit(); })";

void readRemoteProperty(benchmark::State& state)
{
    Host host;
    IKJSProject& project = host.open("Bench");
    const ComPtr module = Query<IKJSModuleCode>(project.GetModules()->AddModule(ModuleType::Code, false));
    module->GetDocument()->SetPlainText(QString(kMacros).arg(kRoundTrips));
    const auto run = [&](const char16_t* macro) {
        if (FAILED(project.GetFunctions()->FindByName(macro)->Run(nullptr, 0, nullptr)))
            qFatal("the macro failed");
    };

    run(u"Start");
    for (auto _ : state)
        run(u"Read");
    run(u"Stop");
}

void bounceOverPipes(benchmark::State& state)
{
    int there[2];
    int back[2];
    if (pipe(there) != 0 || pipe(back) != 0)
        return state.SkipWithError("no pipes");

    char byte = 0;
    const pid_t child = fork();
    if (child == 0) {
        close(there[1]);
        while (read(there[0], &byte, 1) == 1 && write(back[1], &byte, 1) == 1) {
        }
        _exit(EXIT_SUCCESS);
    }
    for (auto _ : state) {
        for (int trip = 0; trip < kRoundTrips; ++trip) {
            if (write(there[1], &byte, 1) != 1 || read(back[0], &byte, 1) != 1)
                state.SkipWithError("the pipe broke");
        }
    }
    for (const int end : {there[0], there[1], back[0], back[1]})
        close(end);
    waitpid(child, nullptr, 0);
}

const Ratio remoteGetVsPipe("remote_get_vs_pipe", 4, readRemoteProperty, bounceOverPipes);

} // namespace
