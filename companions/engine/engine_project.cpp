/*
 * Compiles and runs one project's scripts, and hands their results to the native caller. Compile()
 * puts a script in a new realm, RunTopLevel() makes that realm the project's present one and runs
 * the script, and CallFunction() then calls into it. Evaluate(), RunTopLevel() and CallFunction()
 * share deliver(), which runs the built-in scripts, the given step and the waiting jobs, in that
 * order. The realms share m_link with the project; once Detach() has emptied it, no further realm
 * is made.
 */
#include "engine_project.h"

#include "arguments.h"
#include "outcome.h"

namespace {

// V8 would give the same text the same script, and so two projects the same id and the same breakpoints.
v8::ScriptOrigin uniqueOrigin(v8::Isolate* isolate, QStringView name)
{
    constexpr int kNoScriptId = -1;
    static int serial = 0;
    const v8::Local<v8::PrimitiveArray> options = v8::PrimitiveArray::New(isolate, 1);
    // The serial is shared by all projects: the first origin holds 1, the next 2, so no two are
    // equal even for the same text and name.
    options->Set(isolate, 0, v8::Integer::New(isolate, ++serial));
    return {isolate, ToV8(isolate, name), 0, 0, false, kNoScriptId, {}, false, false, false, options};
}

// The caller cannot handle a rejection, so it is reported even where the script handles it too.
void exposeRejection(Realm& realm, v8::Local<v8::Promise> promise)
{
    const auto nothing = [](const v8::FunctionCallbackInfo<v8::Value>&) {};
    // Then() makes a second promise, which has no handler and is rejected along with the first. A
    // promise without a handler needs no such help.
    if (promise->HasHandler())
        Check(promise->Then(realm.context(), Check(v8::Function::New(realm.context(), nothing))));
}

} // namespace

EngineProject::EngineProject(std::shared_ptr<Runtime> runtime, const char16_t* name)
    : m_runtime(std::move(runtime)), m_link(std::make_shared<ProjectLink>(ProjectLink{this})),
      m_name(QStringView(name).toString())
{}

void EngineProject::Destroy()
{
    // Takes back the ownership that CreateProject() gave away; the destructor detaches the
    // project.
    const std::unique_ptr<EngineProject> self(this);
}

void EngineProject::Detach()
{
    *m_link = {};
    // The runtime holds plain pointers to the project, which must not outlive it. Another project
    // in either role stays there.
    for (IV8Project** const role : {&m_runtime->activeProject, &m_runtime->defaultProject}) {
        if (*role == this)
            *role = nullptr;
    }
    m_script.Reset();
    m_scriptRealm.reset();
    m_realm.reset();
}

void EngineProject::Activate()
{
    // A detached project must not take the role again, since Detach() has already cleared it.
    if (m_link->project)
        m_runtime->activeProject = this;
}

void EngineProject::Rename(const char16_t* name)
{
    m_name = QStringView(name).toString();
}

void EngineProject::Reset()
{
    // A script that is compiled but not yet run has a fresh realm waiting, which becomes the
    // present one. Otherwise there is none, and realm() makes one on the next use.
    m_realm = m_scriptRealm == m_realm ? nullptr : m_scriptRealm;
}

bool EngineProject::Evaluate(const char16_t* expression, VARIANT* result, IZYBExecuteHandle* handle)
{
    return deliver(result, handle, [&](Realm& current) {
        const auto script =
            Check(v8::Script::Compile(current.context(), ToV8(current.isolate(), expression)));
        const v8::Local<v8::Value> value = Check(script->Run(current.context()));
        // With no place for a result, the value is shown as text instead.
        if (!result && handle)
            handle->OnMessage(Utf16(DisplayText(current, value)));
        return value;
    });
}

int EngineProject::Compile(const char16_t* text, const char16_t* name, IZYBExecuteHandle* handle)
{
    // An error at the end of the text belongs to its last line, not to one after it.
    QStringView source(text);
    if (source.endsWith(u'\n'))
        source.chop(1);

    // The new realm takes the place of m_scriptRealm only after the text has compiled, so a syntax
    // error leaves the previous script ready to run.
    const std::shared_ptr<Realm> next = makeRealm();
    const bool compiled = next && next->run(handle, [&] {
        v8::Isolate* const isolate = next->isolate();
        v8::ScriptOrigin origin = uniqueOrigin(isolate, name);
        const auto script = Check(v8::Script::Compile(next->context(), ToV8(isolate, source), &origin));
        next->scriptId = script->GetUnboundScript()->GetId();
        next->scriptName = QStringView(name).toString();
        m_script.Reset(isolate, script);
        m_scriptRealm = next;
    });
    m_runtime->throwIfHeapExhausted();
    return compiled ? next->scriptId : 0;
}

bool EngineProject::RunTopLevel(int scriptId, IProjectHost* host, IZYBExecuteHandle* handle)
{
    // The id of a script that has since been replaced or released is refused.
    if (!m_scriptRealm || m_scriptRealm->scriptId != scriptId)
        return false;
    m_realm = m_scriptRealm;
    m_link->host = host;
    return deliver(nullptr, handle, [&](Realm& current) {
        const v8::Local<v8::Script> script = m_script.Get(current.isolate());
        // Breakpoints are restored between compiling and running, so that the script's top level
        // can already stop at them.
        if (host)
            host->RestoreBreakPoints();
        Check(script->Run(current.context()));
        return v8::Undefined(current.isolate());
    });
}

void EngineProject::ReleaseScript(int scriptId)
{
    // A late release of an older script must not drop the newer one. If the script has run,
    // m_realm still keeps its realm, and its functions can still be called.
    if (!m_scriptRealm || m_scriptRealm->scriptId != scriptId)
        return;
    m_script.Reset();
    m_scriptRealm.reset();
}

bool EngineProject::CallFunction(int scriptId, const char16_t* name, VARIANT* arguments, int count,
                                 VARIANT* result, IZYBExecuteHandle* handle)
{
    // Looks at the realm that has run, not at the one last compiled. If script 7 has run and
    // script 8 is only compiled, calls for 7 go through and calls for 8 answer false.
    if (!m_realm || m_realm->scriptId != scriptId)
        return false;
    return deliver(result, handle, [&](Realm& current) {
        const v8::Local<v8::Object> global = current.context()->Global();
        // Finds what stands on the global object, such as function declarations; a top-level const
        // or let is not there.
        const auto function = Check(global->Get(current.context(), ToV8Name(current.isolate(), name)));
        if (!function->IsFunction())
            FailWith(current, ScriptError::FunctionUndefined, name);
        const auto value = CallScript(current, function.As<v8::Function>(), v8::Undefined(current.isolate()),
                                      arguments, count);
        if (value->IsPromise())
            exposeRejection(current, value.As<v8::Promise>());
        return value;
    });
}

std::shared_ptr<Realm> EngineProject::realm()
{
    if (!m_realm)
        m_realm = makeRealm();
    return m_realm;
}

std::shared_ptr<Realm> EngineProject::makeRealm() const
{
    // V8 makes no context while it stops a script.
    if (!m_link->project || m_runtime->refusesCall())
        return nullptr;
    return std::make_shared<Realm>(m_runtime, m_link, m_name);
}

bool EngineProject::deliver(VARIANT* result, IZYBExecuteHandle* handle,
                            const std::function<v8::Local<v8::Value>(Realm&)>& compute)
{
    // A reference of its own, because the script may cause the project to be reset or detached
    // while it runs.
    const std::shared_ptr<Realm> current = realm();
    KJSVariant value;
    const bool succeeded = current && current->run(handle, [&] {
        current->runBuiltinScripts();
        const v8::Local<v8::Value> computed = compute(*current);
        // The caller shows a result, or hands it back to the engine; it does not compute with it.
        if (result)
            value = ToNative(*current, computed, BufferAs::Object, WideBigInt::Kept);
        // A call from within another one is an event, such as a click in a form that a macro shows.
        m_runtime->runJobs();
    });
    m_runtime->throwIfHeapExhausted();

    // The result is handed over only after the jobs have run too, so a failure in them leaves the
    // caller's variant untouched. m_lastResult then replaces the owner of the previous result, and
    // resultRealm tells WatchResult() where this one came from.
    if (succeeded && result) {
        value.MoveToVariant(result);
        m_lastResult = std::move(value);
        m_runtime->resultRealm = current;
    }
    return succeeded;
}
