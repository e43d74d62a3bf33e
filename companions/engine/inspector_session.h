#pragma once

#include "breakpoint_conditions.h"
#include "v8_support.h"

#include <v8-inspector.h>

#include <QJsonObject>

class Runtime;
enum class HostCommandId : std::int32_t;

// The one connection to V8's inspector: sends it requests, gives its events to the root, and holds a script
// while it is paused.
class InspectorSession final : private v8_inspector::V8InspectorClient,
                               private v8_inspector::V8Inspector::Channel
{
public:
    struct Reply
    {
        QString json; // empty when there was none
        bool isError = false;
    };

    explicit InspectorSession(Runtime& runtime);
    ~InspectorSession() override;

    void addContext(v8::Local<v8::Context> context, QStringView name);
    void removeContext(v8::Local<v8::Context> context);

    void enable(bool enabled) { m_enabled = enabled; }
    // Scripts pay for the debugger only from the first time that it is needed.
    void startDebugger();
    Reply request(const char* method, const QJsonObject& parameters = {});
    // The same for a request's whole text.
    Reply dispatch(QStringView text);
    // A request after which V8 pauses as soon as it can.
    void step(const char* method, const QJsonObject& parameters = {});
    // A step past the end of a run must not pause the next one.
    void forgetSteps();
    void releaseObjects(QStringView group);

    BreakpointConditions& conditions() { return m_conditions; }
    bool isPaused() const { return m_paused; }
    const QString& pausedEvent() const { return m_pausedEvent; }

private:
    void runMessageLoopOnPause(int) noexcept override;
    void quitMessageLoopOnPause() override { m_resumed = true; }
    double currentTimeMS() override;
    void sendResponse(int, std::unique_ptr<v8_inspector::StringBuffer> message) override;
    void sendNotification(std::unique_ptr<v8_inspector::StringBuffer> message) noexcept override;
    void flushProtocolNotifications() override {}

    bool holdsHere();
    void tellRoot(HostCommandId command, const char16_t* event);
    void waitForResume();

    Runtime& m_runtime;
    std::unique_ptr<v8_inspector::V8Inspector> m_inspector;
    std::unique_ptr<v8_inspector::V8InspectorSession> m_session;
    QString* m_reply = nullptr; // of the innermost request
    QString m_pausedEvent;
    BreakpointConditions m_conditions;
    bool m_enabled = false;
    bool m_debuggerStarted = false;
    bool m_stepping = false;
    bool m_paused = false;
    bool m_resumed = false;
};
