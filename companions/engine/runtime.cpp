#include "runtime.h"

#include "realm.h"
#include "stack_trace.h"

#include <libplatform/libplatform.h>

#include <QScopedValueRollback>

#include <stdexcept>

namespace {

// Well below the largest array, 1 GiB: V8 ends the process for one that grows past that.
constexpr std::size_t kMaxHeapBytes = std::size_t{512} << 20;
constexpr std::size_t kUnwindingBytes = std::size_t{2} << 30;

// V8 starts once in a process and cannot start again, so it is never shut down.
v8::Platform* platform()
{
    static v8::Platform* const started = [] {
        // Nothing would wake the event loop for a promise that one of V8's threads settles.
        v8::V8::SetFlagsFromString("--no-wasm-async-compilation");
        // When the stack overflows, there is no room to work out the place afterwards.
        v8::V8::SetFlagsFromString("--no-enable-lazy-source-positions");
        v8::Platform* const created = v8::platform::NewDefaultPlatform().release();
        v8::V8::InitializePlatform(created);
        v8::V8::Initialize();
        return created;
    }();
    return started;
}

v8::Isolate* createIsolate()
{
    platform();
    v8::Isolate::CreateParams parameters;
    parameters.array_buffer_allocator_shared.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
    parameters.constraints.ConfigureDefaultsFromHeapSize(0, kMaxHeapBytes);
    return v8::Isolate::New(parameters);
}

// An exception in code that V8 runs of its own accord, such as a finalizer.
void onUncaughtException(v8::Local<v8::Message> message, v8::Local<v8::Value>)
{
    if (Realm* const realm = Realm::current(message->GetIsolate()))
        realm->shared_from_this()->report(message, nullptr);
}

} // namespace

void Runtime::IsolateDeleter::operator()(v8::Isolate* isolate) const
{
    v8::platform::NotifyIsolateShutdown(platform(), isolate);
    isolate->Dispose();
}

Runtime::Runtime(IZYB& ide) : m_ide(ide), m_isolate(createIsolate())
{
    const IsolateScope scope(isolate());
    isolate()->SetMicrotasksPolicy(v8::MicrotasksPolicy::kExplicit);
    isolate()->AddNearHeapLimitCallback(onHeapFull, this);
    isolate()->AutomaticallyRestoreInitialHeapLimit();
    isolate()->SetPromiseRejectCallback(onRejection);
    isolate()->AddMessageListener(onUncaughtException);
    isolate()->SetHostImportModuleDynamicallyCallback(BuiltinScripts::onImport);
    isolate()->SetPrepareStackTraceCallback(PrepareStackTrace);
    m_inspector = std::make_unique<InspectorSession>(*this);
}

Runtime::~Runtime()
{
    const IsolateScope scope(isolate());
    m_inspector.reset();
}

IZYBApiService& Runtime::service()
{
    if (!m_service)
        m_service = m_ide.GetApiService();
    return *m_service;
}

void Runtime::enter(const std::function<void()>& body)
{
    const bool outermost = !m_executing;
    const QScopedValueRollback executing(m_executing, true);
    if (!m_stopping)
        body();
    if (outermost)
        finishOutermostCall();
}

void Runtime::runJobs()
{
    if (!m_inspector->isPaused())
        isolate()->PerformMicrotaskCheckpoint();
}

void Runtime::releaseCollected()
{
    // A release may close any project.
    for (std::size_t index = 0; index < m_realms.size(); ++index)
        m_realms[index]->shared_from_this()->objects().releaseCollected();
}

void Runtime::stop()
{
    m_stopping = true;
    isolate()->TerminateExecution();
}

bool Runtime::refusesCall()
{
    if (!m_stopping)
        return false;
    if (!m_executing)
        endStop();
    return true;
}

void Runtime::stopNow()
{
    if (isolate()->IsExecutionTerminating())
        return;
    const v8::Local<v8::Context> context = isolate()->GetCurrentContext();
    v8::Local<v8::Script> nothing;
    if (!v8::Script::Compile(context, v8::String::Empty(isolate())).ToLocal(&nothing))
        return;
    isolate()->TerminateExecution();
    std::ignore = nothing->Run(context);
}

void Runtime::throwIfHeapExhausted()
{
    if (takeHeapExhausted())
        throw std::runtime_error("a script has filled the engine's heap");
}

void Runtime::watchHeap()
{
    constexpr std::size_t kKeepTheLimit = 0;
    isolate()->RemoveNearHeapLimitCallback(onHeapFull, kKeepTheLimit);
    isolate()->AddNearHeapLimitCallback(onHeapFull, this);
}

// The script needs room to unwind in; without it V8 would end the process. It gets that room once: a script
// that fills it too has not stopped, because V8 holds the stop back while it evaluates a breakpoint's
// condition, and would otherwise take all the memory there is before V8 ends the process all the same.
std::size_t Runtime::onHeapFull(void* runtime, std::size_t limit, std::size_t initialLimit)
{
    if (limit > initialLimit)
        return limit;
    auto* const self = static_cast<Runtime*>(runtime);
    self->m_heapExhausted = true;
    self->stop();
    return limit + kUnwindingBytes;
}

void Runtime::onRejection(v8::PromiseRejectMessage event)
{
    const v8::Local<v8::Promise> promise = event.GetPromise();
    v8::Isolate* const isolate = promise->GetIsolate();
    Realm* const realm = Realm::current(isolate);
    if (!realm)
        return;

    std::vector<Rejection>& rejections = realm->runtime().m_rejections;
    if (event.GetEvent() == v8::kPromiseRejectWithNoHandler) {
        // Made now, while the stack still shows where a value other than an Error was thrown.
        const v8::Local<v8::Message> message = v8::Exception::CreateMessage(isolate, event.GetValue());
        rejections.push_back({realm->weak_from_this(), {isolate, promise}, {isolate, message}});
    } else if (event.GetEvent() == v8::kPromiseHandlerAddedAfterReject) {
        // The usual case. Any other is found handled when its turn comes.
        if (!rejections.empty() && rejections.back().promise == promise)
            rejections.pop_back();
    }
}

void Runtime::finishOutermostCall()
{
    while (!m_stopping) {
        runJobs();
        if (!m_rejections.empty())
            reportRejections();
        else if (!v8::platform::PumpMessageLoop(platform(), isolate()))
            break;
    }

    if (m_stopping) {
        // A job that is stopped takes all those behind it along.
        isolate()->TerminateExecution();
        runJobs();
        endStop();
    }
    m_inspector->forgetSteps();
    releaseCollected();
}

void Runtime::endStop()
{
    // A condition that was stopped did not see its end.
    m_inspector->conditions().end(isolate());
    m_rejections.clear();
    m_stopping = false;
    isolate()->CancelTerminateExecution();
}

void Runtime::reportRejections()
{
    for (const Rejection& rejection : std::exchange(m_rejections, {})) {
        const v8::HandleScope handles(isolate());
        const std::shared_ptr<Realm> realm = rejection.realm.lock();
        const v8::Local<v8::Promise> promise = rejection.promise.Get(isolate());
        if (!realm || m_stopping || promise->HasHandler())
            continue;
        if (!m_inspector->conditions().reportRejection(isolate(), promise, promise->Result()))
            realm->report(rejection.message.Get(isolate()), nullptr);
    }
}
