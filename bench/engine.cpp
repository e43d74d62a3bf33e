#include "host/host.h"
#include "support/ratio.h"

#include <zodar/zodar.h>

#include <v8.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/resource.h>

namespace {

// Each is the body of a macro.
constexpr char kComputing[] = R"(
    total = 0;
    for (index = 1; index < 300000; ++index)
        total += Math.sqrt(index) * Math.abs(Math.sin(index)) + (index % 7);
    return total;)";
constexpr char kMemberCalls[] = R"(
    const platform = Platform;
    for (let i = 0; i < 100000; ++i)
        platform.PointerSize();)";
constexpr char kNativeCalls[] = R"(
    const fabs = FFI.LoadLibrary("libm.so.6").LoadFunction("fabs", "fabs", "", "double", ["double"]);
    for (let i = 0; i < 100000; ++i)
        fabs.Call(i + 0.5);)";
constexpr char kBareCalls[] = R"(
    const object = bare;
    for (let i = 0; i < 100000; ++i)
        object.callback();)";
constexpr char kStacks[] = R"(
    for (let i = 0; i < 2000; ++i)
        total = new Error().stack;)";
constexpr char kGlobalCalls[] = R"(
    for (let i = 0; i < 100000; ++i)
        SLN(i, 1, 9);)";

// In the editor's place: allows every library.
struct Consent : IKNotifyFilter
{
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }

    bool OnNotify(zutNotify* notify) override
    {
        if (notify->id == NotifyId::ConfirmLibraryLoad)
            *NotifyCast<NotifyId::ConfirmLibraryLoad>(*notify).arg1 = true;
        return true;
    }
};

QString macroOf(const char* body)
{
    return QString("var total, index;\nfunction Main() { %1 }").arg(body);
}

Ratio::Side inZodar(const char* body)
{
    return [body](benchmark::State& state) {
        Host host;
        host.ide().SetFilter(IKJSIDE::kMainWindowFilter, nubo::KComObject<Consent>::Create().get());
        IKJSProject& project = host.open("Bench");
        const ComPtr module = Query<IKJSModuleCode>(project.GetModules()->AddModule(ModuleType::Code, false));
        module->GetDocument()->SetPlainText(macroOf(body));
        IKJSFunction& macro = *project.GetFunctions()->FindByName(u"Main");
        project.PrepareExecution();
        for (auto _ : state) {
            if (FAILED(macro.Run(nullptr, 0, nullptr)))
                qFatal("the macro failed");
        }
    };
}

void bareDepreciation(const v8::FunctionCallbackInfo<v8::Value>& call)
{
    const auto number = [&](int index) { return call[index].As<v8::Number>()->Value(); };
    call.GetReturnValue().Set((number(0) - number(1)) / number(2));
}

void runInContext(v8::Isolate* isolate, const char* body, benchmark::State& state)
{
    const v8::Isolate::Scope entered(isolate);
    const v8::HandleScope handles(isolate);
    const auto callback = [](const v8::FunctionCallbackInfo<v8::Value>& call) {
        call.GetReturnValue().Set(8);
    };
    const v8::Local<v8::ObjectTemplate> bare = v8::ObjectTemplate::New(isolate);
    bare->Set(isolate, "callback", v8::FunctionTemplate::New(isolate, callback));
    const v8::Local<v8::ObjectTemplate> global = v8::ObjectTemplate::New(isolate);
    global->Set(isolate, "bare", bare);
    global->Set(isolate, "SLN", v8::FunctionTemplate::New(isolate, bareDepreciation));

    const v8::Local<v8::Context> context = v8::Context::New(isolate, nullptr, global);
    const v8::Context::Scope inContext(context);
    const auto source =
        v8::String::NewFromUtf8(isolate, qPrintable(macroOf(body) + "\nMain")).ToLocalChecked();
    const auto macro = v8::Script::Compile(context, source).ToLocalChecked()->Run(context).ToLocalChecked();
    for (auto _ : state)
        macro.As<v8::Function>()->Call(context, v8::Undefined(isolate), 0, nullptr).ToLocalChecked();
}

Ratio::Side inBareV8(const char* body)
{
    return [body](benchmark::State& state) {
        // V8 starts once in a process, and the engine does that.
        const Host host;
        v8::Isolate::CreateParams parameters;
        parameters.array_buffer_allocator_shared.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
        v8::Isolate* const isolate = v8::Isolate::New(parameters);
        runInContext(isolate, body, state);
        isolate->Dispose();
    };
}

Ratio::Side readLines(int count)
{
    return [count](benchmark::State& state) {
        QTemporaryFile file;
        if (!file.open() || file.write(QByteArray("one line, of a usual length\r\n").repeated(count)) < 0
            || !file.flush())
            qFatal("cannot write the lines");
        const QString body = QString(R"(
            Open("%1", "#1", jsInput);
            while (!EOF("#1"))
                LineInput("#1");
            Close("#1");)");
        inZodar(qPrintable(body.arg(file.fileName())))(state);
    };
}

bool execute(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

void runHello()
{
    if (!execute(ZODAR_COMMAND, {"run", ZODAR_HELLO}))
        qFatal("the example failed");
}

void startZodar(benchmark::State& state)
{
    for (auto _ : state)
        runHello();
}

void startNode(benchmark::State& state)
{
    const QString node = QStandardPaths::findExecutable("node");
    QTemporaryFile script;
    if (node.isEmpty() || !script.open())
        return state.SkipWithError("there is no node");
    script.write("console.log('Hello, world!');\n");
    script.flush();
    for (auto _ : state)
        execute(node, {script.fileName()});
}

// The peak of the largest child so far, so it comes before any other is started.
double startMegabytes()
{
    runHello();
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

const Figure startMemory("start_megabytes", 64, startMegabytes);
const Ratio startVsNode("start_vs_node", 1.2, startZodar, startNode);
const Ratio computeVsV8("compute_vs_v8", 1.2, inZodar(kComputing), inBareV8(kComputing));
const Ratio memberCallVsV8("member_call_vs_v8", 15, inZodar(kMemberCalls), inBareV8(kBareCalls));
const Ratio globalCallVsV8("global_call_vs_v8", 20, inZodar(kGlobalCalls), inBareV8(kGlobalCalls));
const Ratio lineInputGrowth("line_input_growth", 15, readLines(50'000), readLines(5'000));
// A stack in the project's script names modules; V8's own names the script.
const Ratio stackVsV8("stack_vs_v8", 2, inZodar(kStacks), inBareV8(kStacks));
const Ratio ffiCallVsV8("ffi_call_vs_v8", 20, inZodar(kNativeCalls), inBareV8(kBareCalls));

} // namespace
