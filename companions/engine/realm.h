#pragma once

#include "native_objects.h"
#include "runtime.h"
#include "stack_trace.h"

#include <zodar/engine.h>

// What the realms of a project know of it. Both are null once it is detached.
struct ProjectLink
{
    IV8Project* project = nullptr;
    IProjectHost* host = nullptr;
};

// One set of global variables: a V8 context, and the native objects that its scripts have reached. A project
// takes a new one whenever it starts anew. Whoever runs in a realm holds it, so it goes only when its last
// call has returned.
class Realm : public std::enable_shared_from_this<Realm>
{
public:
    Realm(std::shared_ptr<Runtime> runtime, std::shared_ptr<const ProjectLink> link, QStringView name);
    Realm(const Realm&) = delete;
    Realm& operator=(const Realm&) = delete;
    ~Realm();

    // That of the running script; null when it is gone.
    static Realm* current(v8::Isolate* isolate);
    static Realm* of(v8::Local<v8::Context> context);

    // The frame of every callback from a script: calls `body` with the script's realm, and lets no C++
    // exception pass.
    template <class Body>
    static void callback(v8::Isolate* isolate, const Body& body);

    // The frame of every call into a script. An exception goes to `handle`, or else to the project. False
    // when there was one, and when the script was stopped.
    bool run(IZYBExecuteHandle* handle, const std::function<void()>& body);
    // Before the first of the project's own code.
    void runBuiltinScripts();
    void report(v8::Local<v8::Message> message, IZYBExecuteHandle* handle) noexcept;

    Runtime& runtime() const { return *m_runtime; }
    v8::Isolate* isolate() const { return m_runtime->isolate(); }
    v8::Local<v8::Context> context() const { return m_context.Get(isolate()); }
    IV8Project* project() const { return m_link->project; }
    // From the top-level run on.
    IProjectHost* host() const { return m_link->host; }
    NativeObjects& objects() { return m_objects; }

    // The project's script; exceptions are placed in it where possible.
    int scriptId = 0;
    // What the script's places are named after.
    QString scriptName;
    // The built-in modules that have been imported, by specifier.
    std::map<QString, v8::Global<v8::Module>> modules;
    StackTraceNames stackTraceNames;

private:
    friend class Pin;

    // V8 keeps the first slot for itself.
    static constexpr int kRealmSlot = 1;

    V8ExceptionDetail placeOf(v8::Local<v8::Message> message) const;
    // Called in a handler: passes a C++ exception on to the script.
    static void throwIntoScript(v8::Isolate* isolate) noexcept;

    std::shared_ptr<Runtime> m_runtime;
    std::shared_ptr<const ProjectLink> m_link;
    v8::Global<v8::Context> m_context;
    std::unordered_map<std::uint64_t, v8::Global<v8::Value>> m_pinned;
    NativeObjects m_objects{*this};
    bool m_isEntered = false;
    bool m_hasBuiltins = false;
};

// Keeps a script's value for native code, which may outlive the realm and even the engine. Its handle is
// never used again, and means nothing in another realm.
class Pin
{
public:
    Pin(Realm& realm, v8::Local<v8::Value> value);
    Pin(Pin&&) = default;
    ~Pin();

    std::uint64_t handle() const { return m_handle; }
    std::shared_ptr<Realm> realm() const { return m_realm.lock(); }
    // Undefined for a handle that the realm does not know.
    static v8::Local<v8::Value> find(Realm& realm, std::uint64_t handle);

private:
    std::weak_ptr<Realm> m_realm;
    std::uint64_t m_handle;
};

inline Realm* Realm::current(v8::Isolate* isolate)
{
    return of(isolate->GetCurrentContext());
}

inline Realm* Realm::of(v8::Local<v8::Context> context)
{
    if (context.IsEmpty())
        return nullptr;
    return static_cast<Realm*>(context->GetAlignedPointerFromEmbedderData(kRealmSlot));
}

template <class Body>
void Realm::callback(v8::Isolate* isolate, const Body& body)
{
    Realm* const realm = current(isolate);
    // A promise job may belong to a realm that no call holds.
    const std::shared_ptr<Realm> held = realm && !realm->m_isEntered ? realm->shared_from_this() : nullptr;
    try {
        if (!realm || !realm->project())
            Fail(isolate, u"The project is closed");
        if (!realm->runtime().isStopping())
            body(*realm);
    } catch (...) {
        throwIntoScript(isolate);
    }
    if (realm && realm->runtime().isStopping())
        realm->runtime().stopNow();
}
