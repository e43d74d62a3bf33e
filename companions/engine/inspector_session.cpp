#include "inspector_session.h"

#include "runtime.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopedValueRollback>

#include <chrono>

namespace {

// All projects are one group, so that a call stack shows them all.
constexpr int kContextGroup = 1;
// Enough to find the project's own frame under those of a built-in script. Every Error pays for each.
constexpr int kCapturedFrames = 10;

// Replies come before their request returns, so one id serves all.
constexpr int kRequestId = 1;
constexpr QStringView kSuccessPrefix = uR"({"id":1,"result":)";

v8_inspector::StringView toInspector(QStringView text)
{
    return {reinterpret_cast<const std::uint16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString fromInspector(const v8_inspector::StringView& text)
{
    const int length = static_cast<int>(text.length());
    if (text.is8Bit())
        return QString::fromUtf8(reinterpret_cast<const char*>(text.characters8()), length);
    return QString(reinterpret_cast<const QChar*>(text.characters16()), length);
}

QString requestText(const char* method, const QJsonObject& parameters = {})
{
    const QJsonObject message{{"id", kRequestId}, {"method", method}, {"params", parameters}};
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// A remote object's value as a condition: what JavaScript takes for true.
bool isTruthy(const QJsonObject& value)
{
    const QString type = value["type"].toString();
    const QString special = value["unserializableValue"].toString();
    if (type == u"undefined" || (type == u"object" && value["subtype"] == QStringLiteral("null")))
        return false;
    if (type == u"boolean")
        return value["value"].toBool();
    if (type == u"number")
        return special.isEmpty() ? value["value"].toDouble() != 0 : special != u"NaN" && special != u"-0";
    if (type == u"string")
        return !value["value"].toString().isEmpty();
    if (type == u"bigint")
        return special != u"0n" && special != u"-0n";
    return !type.isEmpty();
}

// The parameters of an event of the given method; null for any other event.
QString parametersOf(const QString& event, QStringView method)
{
    const QString prefix = QString(R"({"method":"%1","params":)").arg(method);
    return event.startsWith(prefix) ? event.mid(prefix.size()).chopped(1) : QString();
}

} // namespace

InspectorSession::InspectorSession(Runtime& runtime)
    : m_runtime(runtime), m_inspector(v8_inspector::V8Inspector::create(runtime.isolate(), this)),
      m_session(m_inspector->connect(kContextGroup, this, {}))
{
    request("Runtime.enable");
    request("Runtime.setMaxCallStackSizeToCapture", {{"size", kCapturedFrames}});
}

InspectorSession::~InspectorSession() = default;

void InspectorSession::addContext(v8::Local<v8::Context> context, QStringView name)
{
    m_inspector->contextCreated({context, kContextGroup, toInspector(name)});
}

void InspectorSession::removeContext(v8::Local<v8::Context> context)
{
    m_inspector->contextDestroyed(context);
}

void InspectorSession::startDebugger()
{
    if (std::exchange(m_debuggerStarted, true))
        return;
    request("Debugger.enable", {{"maxScriptsCacheSize", 0}});
    m_runtime.watchHeap();
    request("Debugger.setBlackboxPatterns",
            {{"patterns", QJsonArray{u'^' + BuiltinScripts::kScheme.toString()}}});
}

InspectorSession::Reply InspectorSession::request(const char* method, const QJsonObject& parameters)
{
    return dispatch(requestText(method, parameters));
}

InspectorSession::Reply InspectorSession::dispatch(QStringView text)
{
    Reply reply;
    const IsolateScope scope(m_runtime.isolate());
    const QScopedValueRollback awaited(m_reply, &reply.json);
    m_session->dispatchProtocolMessage(toInspector(text));
    reply.isError = !reply.json.startsWith(kSuccessPrefix);
    return reply;
}

void InspectorSession::step(const char* method, const QJsonObject& parameters)
{
    if (!request(method, parameters).isError)
        m_stepping = true;
}

// V8 has no operation for it, so the step is spent on a script whose pause nobody hears of.
void InspectorSession::forgetSteps()
{
    if (!std::exchange(m_stepping, false))
        return;
    const QScopedValueRollback silent(m_enabled, false);
    v8::Isolate* const isolate = m_runtime.isolate();
    const v8::TryCatch ignored(isolate);
    const v8::Local<v8::Context> context = isolate->GetCurrentContext();
    v8::Local<v8::Script> script;
    if (v8::Script::Compile(context, v8::String::NewFromUtf8Literal(isolate, "0")).ToLocal(&script))
        std::ignore = script->Run(context);
}

void InspectorSession::releaseObjects(QStringView group)
{
    const IsolateScope scope(m_runtime.isolate());
    m_session->releaseObjectGroup(toInspector(group));
}

void InspectorSession::runMessageLoopOnPause(int) noexcept
{
    const bool stepped = std::exchange(m_stepping, false);
    m_resumed = false;
    if (m_enabled && !m_runtime.isStopping() && (stepped || holdsHere())) {
        {
            const QScopedValueRollback paused(m_paused, true);
            tellRoot(HostCommandId::Paused, Utf16(m_pausedEvent));
            waitForResume();
        }
        tellRoot(HostCommandId::Resumed, nullptr);
    }
    m_pausedEvent.clear();
    // Code that ran during the pause may have used up V8's request to stop.
    if (m_runtime.isStopping())
        m_runtime.stop();
}

// Whether any reason to pause holds: one that V8 has found, or a condition of a breakpoint of several.
bool InspectorSession::holdsHere()
{
    const QJsonObject event = QJsonDocument::fromJson(m_pausedEvent.toUtf8()).object();
    const QJsonArray hit = event["hitBreakpoints"].toArray();
    const QString frame = event["callFrames"][0]["callFrameId"].toString();
    if (hit.isEmpty() || event["reason"] != QStringLiteral("other") || frame.isEmpty())
        return true;
    for (const QJsonValue& id : hit) {
        const std::vector<QString>* const guards = m_conditions.joinedAt(id.toString());
        if (!guards)
            return true;
        for (const QString& guard : *guards) {
            const Reply reply = request("Debugger.evaluateOnCallFrame", {{"callFrameId", frame},
                                                                         {"expression", guard},
                                                                         {"objectGroup", "condition"},
                                                                         {"silent", true}});
            releaseObjects(u"condition");
            if (isTruthy(QJsonDocument::fromJson(reply.json.toUtf8())["result"]["result"].toObject()))
                return true;
            if (m_runtime.isStopping())
                return false;
        }
    }
    return false;
}

void InspectorSession::waitForResume()
{
    // After a veto nobody knows of the pause, and without an event loop nobody could end it.
    const ComPtr<IKJSIDE> ide = Query<IKJSIDE>(&m_runtime.ide());
    while (!m_resumed && !m_runtime.isStopping() && ide->GetRunState() == RunState::Paused
           && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double InspectorSession::currentTimeMS()
{
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void InspectorSession::sendResponse(int, std::unique_ptr<v8_inspector::StringBuffer> message)
{
    if (m_reply)
        *m_reply = fromInspector(message->string());
}

void InspectorSession::sendNotification(std::unique_ptr<v8_inspector::StringBuffer> message) noexcept
{
    if (!m_enabled)
        return;
    const QString event = fromInspector(message->string());
    if (const QString console = parametersOf(event, u"Runtime.consoleAPICalled"); !console.isNull()) {
        // V8 would keep every earlier message, and the values that it shows, for a client yet to come.
        static const QString kDiscardEarlier = requestText("Runtime.discardConsoleEntries");
        dispatch(kDiscardEarlier);
        releaseObjects(u"console");
        if (!m_runtime.isStopping())
            tellRoot(HostCommandId::ConsoleEvent, Utf16(console));
    } else if (const QString pause = parametersOf(event, u"Debugger.paused"); !pause.isNull()) {
        m_pausedEvent = pause;
    }
}

void InspectorSession::tellRoot(HostCommandId command, const char16_t* event)
{
    const HostCommand record{.command = command, .argument = event};
    try {
        m_runtime.ide().ExecuteCommand(&record);
    } catch (...) {
        // The inspector's frames lie between here and anybody who could handle it.
        qWarning("zodar: a receiver of a debugger event has thrown an exception");
    }
}
