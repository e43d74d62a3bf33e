#include "stack_trace.h"

#include "realm.h"

#include <QRegularExpression>

namespace {

v8::MaybeLocal<v8::Value> member(v8::Local<v8::Context> context, v8::Local<v8::Value> object,
                                 const char* name)
{
    if (!object->IsObject())
        return v8::Undefined(context->GetIsolate());
    return object.As<v8::Object>()->Get(context, ToV8Name(context->GetIsolate(), QString::fromLatin1(name)));
}

// An undefined value gives `fallback`.
std::optional<QString> textOf(v8::Local<v8::Context> context, v8::MaybeLocal<v8::Value> maybe,
                              QStringView fallback = {})
{
    v8::Local<v8::Value> value;
    v8::Local<v8::String> text;
    if (!maybe.ToLocal(&value))
        return std::nullopt;
    if (value->IsUndefined())
        return fallback.toString();
    if (!value->ToString(context).ToLocal(&text))
        return std::nullopt;
    return FromV8(context->GetIsolate(), text);
}

// V8 heads a stack with what Error.prototype.toString would give, without asking the error's own toString.
std::optional<QString> headOf(v8::Local<v8::Context> context, v8::Local<v8::Value> error)
{
    if (!error->IsObject())
        return textOf(context, error);
    const std::optional<QString> name = textOf(context, member(context, error, "name"), u"Error");
    const std::optional<QString> message = name ? textOf(context, member(context, error, "message")) : name;
    if (!message)
        return std::nullopt;
    if (name->isEmpty() || message->isEmpty())
        return *name + *message;
    return *name + QStringLiteral(": ") + *message;
}

// A frame's text, such as "helper (Project:8:15)", "Project:3:1" or "eval at f (Project:2:5),
// <anonymous>:1:1".
std::optional<QString> frameOf(v8::Local<v8::Context> context, v8::Local<v8::Value> site)
{
    v8::Local<v8::Value> toString;
    v8::Local<v8::Value> text;
    if (!member(context, site, "toString").ToLocal(&toString) || !toString->IsFunction()
        || !toString.As<v8::Function>()->Call(context, site, 0, nullptr).ToLocal(&text))
        return std::nullopt;
    return textOf(context, text);
}

// Each "SCRIPT:LINE:COLUMN" of the project's script, alone or in parentheses, becomes "MODULE:LINE:COLUMN".
void mapPlaces(QString& frame, const QRegularExpression& place, IProjectHost& host)
{
    QRegularExpressionMatchIterator matches = place.globalMatch(frame);
    std::vector<QRegularExpressionMatch> found;
    while (matches.hasNext())
        found.push_back(matches.next());
    // From the end, so that the earlier matches stay where they were found.
    for (auto match = found.rbegin(); match != found.rend(); ++match) {
        int line = match->capturedView(u"line").toInt() - 1;
        const char16_t* const module = host.FindModuleOfLine(&line);
        if (!module)
            continue;
        const QString mapped = QString("%1:%2").arg(QStringView(module)).arg(line + 1);
        frame.replace(match->capturedStart(u"place"), match->capturedLength(u"place"), mapped);
    }
}

} // namespace

v8::MaybeLocal<v8::Value> PrepareStackTrace(v8::Local<v8::Context> context, v8::Local<v8::Value> error,
                                            v8::Local<v8::Array> sites)
{
    v8::Isolate* const isolate = context->GetIsolate();
    v8::EscapableHandleScope handles(isolate);

    v8::Local<v8::Value> errorClass;
    v8::Local<v8::Value> own;
    if (!context->Global()->Get(context, ToV8Name(isolate, u"Error")).ToLocal(&errorClass)
        || !member(context, errorClass, "prepareStackTrace").ToLocal(&own))
        return {};
    if (own->IsFunction()) {
        v8::Local<v8::Value> arguments[] = {error, sites};
        return handles.EscapeMaybe(
            own.As<v8::Function>()->Call(context, errorClass, std::size(arguments), arguments));
    }

    const Realm* const realm = Realm::of(context);
    IProjectHost* const host = realm ? realm->host() : nullptr;
    std::optional<QRegularExpression> place;
    if (host && !realm->scriptName.isEmpty())
        place.emplace(QString(R"((?:^|\()(?<place>%1:(?<line>\d+)):\d+(?:\)|$))")
                          .arg(QRegularExpression::escape(realm->scriptName)));

    std::optional<QString> text = headOf(context, error);
    for (std::uint32_t index = 0; text && index < sites->Length(); ++index) {
        v8::Local<v8::Value> site;
        std::optional<QString> frame =
            sites->Get(context, index).ToLocal(&site) ? frameOf(context, site) : std::nullopt;
        if (frame && place)
            mapPlaces(*frame, *place, *host);
        text = frame ? std::optional(*text + QStringLiteral("\n    at ") + *frame) : std::nullopt;
    }
    if (!text)
        return {};
    return handles.Escape(v8::Local<v8::Value>(ToV8(isolate, *text)));
}
