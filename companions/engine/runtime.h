#pragma once

#include "builtin_scripts.h"
#include "globals.h"
#include "inspector_session.h"
#include "local_time.h"
#include "object_types.h"

#include <zodar/ide.h>

#include <atomic>

class Realm;

// The isolate of one IDE root, and all that its projects share. The engine, its inspector and every realm own
// it together, so it outlives every handle.
class Runtime
{
public:
    explicit Runtime(IZYB& ide);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    v8::Isolate* isolate() const { return m_isolate.get(); }
    IZYB& ide() const { return m_ide; }
    IZYBApiService& service();
    BuiltinScripts& builtins() { return m_builtins; }
    ObjectTypes& types() { return m_types; }
    Globals& globals() { return m_globals; }
    LocalTime& localTime() { return m_localTime; }
    InspectorSession& inspector() { return *m_inspector; }
    std::vector<Realm*>& realms() { return m_realms; }

    // Calls `body` as a call into the script. The outermost one ends with all that scripts have put off.
    void enter(const std::function<void()>& body);
    bool isExecuting() const { return m_executing; }
    // Runs the promise jobs, unless a script is paused.
    void runJobs();
    // Releases the native objects that scripts have let go of.
    void releaseCollected();

    // From any thread. It holds until the outermost call has ended.
    void stop();
    bool isStopping() const { return m_stopping; }
    // For a call that comes before there is a realm to enter: true when it is to be stopped.
    bool refusesCall();
    // V8 notices a stop only at the next function or loop. In a callback, this makes it notice at once.
    void stopNow();
    // Answers true once for each time that a script was stopped because it had filled the heap.
    bool takeHeapExhausted() { return !m_executing && std::exchange(m_heapExhausted, false); }
    void throwIfHeapExhausted();
    // V8 asks only the near-heap-limit callback that was added last. Its debugger adds one that pauses the
    // script and lets it fill the heap, so once that has started, this puts the runtime's own back on top.
    void watchHeap();

    // Where an evaluation goes that names no project. Null once the engine is gone.
    IV8Project* implicitProject() const { return activeProject ? activeProject : defaultProject; }

    IV8Project* activeProject = nullptr;
    IV8Project* defaultProject = nullptr;
    // The realm that delivered the last result.
    std::weak_ptr<Realm> resultRealm;

private:
    struct IsolateDeleter
    {
        void operator()(v8::Isolate* isolate) const;
    };

    struct Rejection
    {
        std::weak_ptr<Realm> realm;
        v8::Global<v8::Promise> promise;
        v8::Global<v8::Message> message;
    };

    static std::size_t onHeapFull(void* runtime, std::size_t limit, std::size_t initialLimit);
    static void onRejection(v8::PromiseRejectMessage event);
    void finishOutermostCall();
    void endStop();
    void reportRejections();

    IZYB& m_ide;
    IZYBApiService* m_service = nullptr;
    // Before all that holds handles.
    std::unique_ptr<v8::Isolate, IsolateDeleter> m_isolate;
    BuiltinScripts m_builtins;
    ObjectTypes m_types{*this};
    Globals m_globals{*this};
    LocalTime m_localTime;
    std::unique_ptr<InspectorSession> m_inspector;
    std::vector<Realm*> m_realms;
    std::vector<Rejection> m_rejections;
    bool m_executing = false;
    std::atomic<bool> m_stopping = false;
    bool m_heapExhausted = false;
};

// What every use of V8 needs.
class IsolateScope
{
public:
    explicit IsolateScope(v8::Isolate* isolate) : m_entered(isolate), m_handles(isolate) {}

private:
    v8::Isolate::Scope m_entered;
    v8::HandleScope m_handles;
};
