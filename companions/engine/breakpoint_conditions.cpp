#include "breakpoint_conditions.h"

#include "realm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

constexpr int kRadix = 36;

// A JSON string is a JavaScript string literal too.
QString literal(QStringView text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The first line of what was thrown: an error's stack begins with its name and message, and of any other
// object its kind is shown. Nothing of the script's own runs for it, and it throws nothing.
QString shown(v8::Isolate* isolate, v8::Local<v8::Value> value)
{
    const v8::TryCatch failure(isolate);
    const v8::Local<v8::Context> context = isolate->GetCurrentContext();
    v8::Local<v8::Value> text = value;
    if (value->IsNativeError()) {
        const v8::MaybeLocal<v8::Value> stack =
            value.As<v8::Object>()->GetRealNamedProperty(context, ToV8Name(isolate, u"stack"));
        if (!stack.ToLocal(&text) || !text->IsString())
            text = v8::Exception::CreateMessage(isolate, value)->Get();
    } else if (value->IsObject()) {
        text = value.As<v8::Object>()->GetConstructorName();
    }
    v8::Local<v8::String> string;
    if (!text->ToDetailString(context).ToLocal(&string))
        return QStringLiteral("an exception");
    return FromV8(isolate, string).section(u'\n', 0, 0);
}

// The one whose condition is being evaluated: V8 evaluates one at a time, on the one thread.
BreakpointConditions* evaluating = nullptr;

} // namespace

// An identifier that no script can guess.
BreakpointConditions::BreakpointConditions()
    : m_reporter("zodar_condition_" + QString::number(QRandomGenerator::system()->generate64(), kRadix))
{}

BreakpointConditions::~BreakpointConditions()
{
    if (evaluating == this)
        evaluating = nullptr;
}

int BreakpointConditions::watch(const V8ExceptionDetail& place)
{
    m_watched.push_back({place});
    return static_cast<int>(m_watched.size());
}

void BreakpointConditions::moveTo(int number, int line, int column)
{
    if (Watched* const watched = find(number)) {
        watched->place.lineNumber = line;
        watched->place.startColumn = watched->place.endColumn = column;
    }
}

// The condition stands in the frame, so that it sees the frame's variables, and the block's value is its own.
// It compiled as a script by itself, so its brackets are balanced and it cannot reach out of the block; the
// line breaks end a comment in it. One that did not compile is reported as it would have thrown.
QString BreakpointConditions::guard(QStringView condition, const std::optional<QString>& syntaxError,
                                    int number) const
{
    if (syntaxError)
        return QString("%1(%2, %3), false").arg(m_reporter, QString::number(number), literal(*syntaxError));
    return QString("%2(%3); try {\n%1\n} catch (error) { %2(%3, error); false } finally { %2(-%3) }")
        .arg(condition.toString(), m_reporter, QString::number(number));
}

void BreakpointConditions::report(v8::Isolate* isolate, int number, v8::Local<v8::Value> exception)
{
    Watched* const watched = find(number);
    Realm* const realm = Realm::current(isolate);
    if (!watched || std::exchange(watched->isReported, true) || !realm || !realm->host())
        return;
    const QString text = "the breakpoint's condition threw " + shown(isolate, exception);
    try {
        realm->host()->OnUncaughtException(MakeBstr(text).get(), &watched->place);
    } catch (...) {
        // V8's frames lie between here and anybody who could handle it.
        qWarning("zodar: a receiver of an exception has thrown one");
    }
}

void BreakpointConditions::begin(v8::Isolate* isolate, int number)
{
    evaluating = this;
    m_evaluating = number;
    std::erase_if(m_made, [](const Made& made) { return made.promise.IsEmpty(); });
    isolate->SetPromiseHook(onPromise);
}

void BreakpointConditions::end(v8::Isolate* isolate)
{
    isolate->SetPromiseHook(nullptr);
    m_evaluating = 0;
    evaluating = nullptr;
}

void BreakpointConditions::finish(v8::Isolate* isolate)
{
    // A rejection that the condition handles itself, as with a catch, is not reported.
    for (const Made& made : m_made) {
        const v8::Local<v8::Promise> promise = made.promise.Get(isolate);
        if (made.number == m_evaluating && !promise.IsEmpty() && promise->State() == v8::Promise::kRejected
            && !promise->HasHandler())
            report(isolate, made.number, promise->Result());
    }
    end(isolate);
}

void BreakpointConditions::onPromise(v8::PromiseHookType type, v8::Local<v8::Promise> promise,
                                     v8::Local<v8::Value>)
{
    if (type != v8::PromiseHookType::kInit || !evaluating || !evaluating->m_evaluating)
        return;
    Made& made = evaluating->m_made.emplace_back(
        Made{v8::Global<v8::Promise>(promise->GetIsolate(), promise), evaluating->m_evaluating});
    made.promise.SetWeak();
}

bool BreakpointConditions::reportRejection(v8::Isolate* isolate, v8::Local<v8::Promise> promise,
                                           v8::Local<v8::Value> value)
{
    const auto made = std::ranges::find_if(m_made, [&](const Made& each) { return each.promise == promise; });
    if (made == m_made.end())
        return false;
    report(isolate, made->number, value);
    return true;
}

void BreakpointConditions::join(const QString& breakpointId, std::vector<QString> guards)
{
    m_joined[breakpointId] = std::move(guards);
}

const std::vector<QString>* BreakpointConditions::joinedAt(const QString& breakpointId) const
{
    const auto found = m_joined.find(breakpointId);
    return found == m_joined.end() ? nullptr : &found->second;
}

BreakpointConditions::Watched* BreakpointConditions::find(int number)
{
    return number >= 1 && number <= std::ssize(m_watched) ? &m_watched[number - 1] : nullptr;
}
