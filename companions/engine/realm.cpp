/*
 * Sets up and takes down a V8 context for a project, and frames the calls into its scripts. run()
 * holds the realm, enters its context and has the Runtime execute the body. C++ exceptions become
 * script exceptions there, so a single path, report() with placeOf(), tells the handle or the host
 * about either kind. Pins keep script values in the realm's own table, under numbers that native
 * code can hold.
 */
#include "realm.h"

#include <QScopedValueRollback>

namespace {

// "Uncaught Error: x" becomes "Error: x"; a text without the prefix stays whole.
QString textOf(v8::Local<v8::Message> message)
{
    static constexpr QStringView kPrefix = u"Uncaught ";
    const QString text = FromV8(message->GetIsolate(), message->Get());
    return text.startsWith(kPrefix) ? text.mid(kPrefix.size()) : text;
}

} // namespace

Realm::Realm(std::shared_ptr<Runtime> runtime, std::shared_ptr<const ProjectLink> link, QStringView name)
    : m_runtime(std::move(runtime)), m_link(std::move(link))
{
    const IsolateScope scope(isolate());
    const v8::Local<v8::Context> created = v8::Context::New(isolate(), nullptr, m_runtime->globals().shape());
    if (created.IsEmpty())
        throw std::runtime_error("the engine cannot make a context");
    // Has to precede any script in this context, as callbacks find their realm through this slot.
    created->SetAlignedPointerInEmbedderData(kRealmSlot, this);
    m_context.Reset(isolate(), created);
    {
        const v8::Context::Scope entered(created);
        FindStackTraceNames(stackTraceNames, created);
    }
    m_runtime->inspector().addContext(created, name);
    // Comes last: if the constructor throws earlier, no destructor runs to take the pointer out
    // again.
    m_runtime->realms().push_back(this);
}

Realm::~Realm()
{
    const IsolateScope scope(isolate());
    // Runtime calls shared_from_this() on the realms in this list, which would throw for one being
    // destroyed.
    std::erase(m_runtime->realms(), this);
    m_runtime->inspector().removeContext(context());
    // A function that outlives the realm now finds null here, and Realm::callback() answers that
    // the project is closed.
    context()->SetAlignedPointerInEmbedderData(kRealmSlot, nullptr);
    // Its promise jobs are dropped from now on.
    context()->DetachGlobal();
    isolate()->ContextDisposedNotification();
    modules.clear();
    stackTraceNames = {};
}

bool Realm::run(IZYBExecuteHandle* handle, const std::function<void()>& body)
{
    if (!project())
        return false;
    // The script may close its project, and the root too.
    const ComPtr<IZYB> ide = &m_runtime->ide();
    const std::shared_ptr<Realm> self = shared_from_this();
    // Tells callback() that the realm is held already. A nested run restores true, not false, so
    // the outer call stays marked.
    const QScopedValueRollback entered(m_isEntered, true);
    const IsolateScope scope(isolate());
    const v8::Context::Scope contextScope(context());

    bool succeeded = false;
    m_runtime->enter([&] {
        v8::Local<v8::Message> message;
        {
            // The inner block ends the TryCatch before report() calls the host, which may run
            // scripts again. The message outlives it in the outer handle scope.
            const v8::TryCatch caught(isolate());
            try {
                body();
                // A stop may come without an exception reaching this point, so returning from the
                // body does not prove success.
                succeeded = !m_runtime->isStopping();
            } catch (...) {
                // Gives a C++ exception a message like that of a script error, so both are
                // reported alike.
                throwIntoScript(isolate());
                message = caught.Message();
            }
        }
        if (!message.IsEmpty() && !m_runtime->isStopping())
            report(message, handle);
    });
    return succeeded;
}

void Realm::runBuiltinScripts()
{
    // The flag is set before the scripts run, so a nested call does not start them again, and
    // neither does a later one after a failure.
    if (!std::exchange(m_hasBuiltins, true))
        m_runtime->builtins().runIn(*this);
}

// Without a handle or a host the exception is dropped. Text and detail are lent for the length of
// the call.
void Realm::report(v8::Local<v8::Message> message, IZYBExecuteHandle* handle) noexcept
{
    const QString text = textOf(message);
    const V8ExceptionDetail detail = placeOf(message);
    if (handle)
        handle->OnException(MakeBstr(text).get(), &detail);
    else if (m_link->host)
        m_link->host->OnUncaughtException(MakeBstr(text).get(), &detail);
}

V8ExceptionDetail Realm::placeOf(v8::Local<v8::Message> message) const
{
    V8ExceptionDetail detail;
    if (const int line = message->GetLineNumber(context()).FromMaybe(0); line > 0) {
        detail = {.scriptId = message->GetScriptOrigin().ScriptId(),
                  .lineNumber = line - 1,
                  .startColumn = message->GetStartColumn(),
                  .endColumn = message->GetEndColumn(),
                  .startPosition = message->GetStartPosition(),
                  .endPosition = message->GetEndPosition()};
    }

    // For an exception in a built-in script or in eval(), the user wants to see the call that led there.
    const v8::Local<v8::StackTrace> stack = message->GetStackTrace();
    // Frames run from the innermost outwards, so this stops at the nearest call in the project's
    // script. Frame columns count from 1: column 5 becomes start 4 and end 5. If no frame matches,
    // the message's own place stays.
    for (int index = 0; detail.scriptId != scriptId && !stack.IsEmpty() && index < stack->GetFrameCount();
         ++index) {
        const v8::Local<v8::StackFrame> frame = stack->GetFrame(isolate(), index);
        if (frame->GetScriptId() == scriptId)
            detail = {.scriptId = scriptId,
                      .lineNumber = frame->GetLineNumber() - 1,
                      .startColumn = frame->GetColumn() - 1,
                      .endColumn = frame->GetColumn()};
    }
    return detail;
}

void Realm::throwIntoScript(v8::Isolate* isolate) noexcept
{
    const auto throwError = [isolate](const char* text) {
        isolate->ThrowError(v8::String::NewFromUtf8(isolate, text).FromMaybe(v8::String::Empty(isolate)));
    };
    try {
        // Rethrows the exception in hand to sort it by type. Outside a handler this would end the
        // process.
        throw;
    } catch (const ScriptFailed&) {
        // The script has it already.
    } catch (const std::exception& exception) {
        throwError(exception.what());
    } catch (...) {
        throwError("Unknown exception in native code");
    }
}

Pin::Pin(Realm& realm, v8::Local<v8::Value> value) : m_realm(realm.weak_from_this())
{
    static std::uint64_t lastHandle = 0;
    // One count serves all realms and starts at 1, so 0 is never a valid handle.
    m_handle = ++lastHandle;
    realm.m_pinned.try_emplace(m_handle, realm.isolate(), value);
}

Pin::~Pin()
{
    // A realm that is gone took its table along. A pin that was moved from has an empty weak
    // pointer, so it does not erase the entry that now belongs to the other.
    if (const std::shared_ptr<Realm> owner = realm())
        owner->m_pinned.erase(m_handle);
}

// The caller needs an open handle scope, as the result is a local handle.
v8::Local<v8::Value> Pin::find(Realm& realm, std::uint64_t handle)
{
    const auto found = realm.m_pinned.find(handle);
    if (found == realm.m_pinned.end())
        return v8::Undefined(realm.isolate());
    return found->second.Get(realm.isolate());
}
