#include "stack_trace.h"

#include "realm.h"

namespace {

using Names = StackTraceNames;

v8::Local<v8::String> literal(v8::Isolate* isolate, const char* text)
{
    return v8::String::NewFromUtf8(isolate, text, v8::NewStringType::kInternalized).ToLocalChecked();
}

} // namespace

void FindStackTraceNames(Names& names, v8::Local<v8::Context> context)
{
    v8::Isolate* const isolate = context->GetIsolate();
    if (std::exchange(names.hasNames, true))
        return;
    names.error.Reset(isolate, literal(isolate, "Error"));
    names.prepareStackTrace.Reset(isolate, literal(isolate, "prepareStackTrace"));
    names.name.Reset(isolate, literal(isolate, "name"));
    names.message.Reset(isolate, literal(isolate, "message"));
    names.colon.Reset(isolate, literal(isolate, ": "));
    names.at.Reset(isolate, literal(isolate, "\n    at "));
    v8::Local<v8::Value> errorClass;
    if (context->Global()->Get(context, names.error.Get(isolate)).ToLocal(&errorClass))
        names.errorClass.Reset(isolate, errorClass);
}

namespace {

// False when a site lacks one of the methods.
bool findMethods(Names& names, v8::Local<v8::Context> context, v8::Local<v8::Value> site)
{
    if (names.hasMethods)
        return true;
    v8::Isolate* const isolate = context->GetIsolate();
    const auto find = [&](const char* name, v8::Global<v8::Function>& method) {
        v8::Local<v8::Value> value;
        if (!site->IsObject() || !site.As<v8::Object>()->Get(context, literal(isolate, name)).ToLocal(&value)
            || !value->IsFunction())
            return false;
        method.Reset(isolate, value.As<v8::Function>());
        return true;
    };
    names.hasMethods = find("toString", names.toString) && find("getFileName", names.fileName)
                       && find("getEvalOrigin", names.evalOrigin);
    return names.hasMethods;
}

v8::MaybeLocal<v8::Value> call(v8::Local<v8::Context> context, const v8::Global<v8::Function>& method,
                               v8::Local<v8::Value> site)
{
    return method.Get(context->GetIsolate())->Call(context, site, 0, nullptr);
}

// An undefined value gives `fallback`.
v8::MaybeLocal<v8::String> textOf(v8::Local<v8::Context> context, v8::MaybeLocal<v8::Value> maybe,
                                  v8::Local<v8::String> fallback)
{
    v8::Local<v8::Value> value;
    if (!maybe.ToLocal(&value))
        return {};
    return value->IsUndefined() ? fallback : value->ToString(context);
}

// V8 heads a stack with what Error.prototype.toString would give, without asking the error's own toString.
v8::MaybeLocal<v8::String> headOf(v8::Local<v8::Context> context, const Names& names,
                                  v8::Local<v8::Value> error)
{
    v8::Isolate* const isolate = context->GetIsolate();
    if (!error->IsObject())
        return error->ToString(context);
    const v8::Local<v8::Object> object = error.As<v8::Object>();
    v8::Local<v8::String> name;
    v8::Local<v8::String> message;
    if (!textOf(context, object->Get(context, names.name.Get(isolate)), names.error.Get(isolate))
             .ToLocal(&name)
        || !textOf(context, object->Get(context, names.message.Get(isolate)), v8::String::Empty(isolate))
                .ToLocal(&message))
        return {};
    if (name->Length() == 0 || message->Length() == 0)
        return v8::String::Concat(isolate, name, message);
    return v8::String::Concat(isolate, v8::String::Concat(isolate, name, names.colon.Get(isolate)), message);
}

// "…:LINE:COLUMN" that ends at `end`.
std::optional<std::pair<int, int>> lineAndColumnBefore(QStringView text, int end)
{
    int numbers[2] = {};
    for (int& number : numbers) {
        const int last = end;
        while (end > 0 && text.at(end - 1).isDigit())
            --end;
        bool valid = false;
        number = text.mid(end, last - end).toInt(&valid);
        if (!valid || end == 0 || text.at(--end) != u':')
            return std::nullopt;
    }
    return std::pair(numbers[1], numbers[0]);
}

// Names by module the place "SCRIPT:LINE:COLUMN" (lines from 1) of the project's script that ends at `end` of
// a frame's text, where V8 writes the place of the frame or of its eval origin: after any name, which is thus
// never touched, whatever it holds.
class PlaceMapper
{
public:
    PlaceMapper(IProjectHost& host, const QString& script) : m_host(host), m_script(script) {}

    // False when the text there is not that place.
    bool map(QString& frame, int end, int line, int column) const
    {
        // The colons after the script's name and after the line.
        constexpr int kColons = 2;
        const QString lineText = QString::number(line);
        const int length = m_script.size() + lineText.size() + kColons + QString::number(column).size();
        const int start = end - length;
        if (start < 0 || (start > 0 && frame.at(start - 1) != u'(')
            || QStringView(frame).mid(start, m_script.size()) != m_script
            || QStringView(frame).mid(start + m_script.size(), lineText.size() + kColons)
                   != QString(u':' + lineText + u':'))
            return false;
        int moduleLine = line - 1;
        if (const char16_t* const module = m_host.FindModuleOfLine(&moduleLine)) {
            frame.replace(start, m_script.size() + 1 + lineText.size(),
                          QString::fromUtf16(module) + u':' + QString::number(moduleLine + 1));
        }
        return true;
    }

    // An eval origin ends in the place of the script where eval() was called, "(SCRIPT:LINE:COLUMN)", after
    // the origins of the evals between: "eval at f (eval at g (SCRIPT:2:5))". It ends at `end`.
    void mapOrigin(QString& frame, int end) const
    {
        while (end > 0 && frame.at(end - 1) == u')') {
            --end;
            if (const std::optional<std::pair<int, int>> numbers = lineAndColumnBefore(frame, end)) {
                map(frame, end, numbers->first, numbers->second);
                return;
            }
        }
    }

private:
    IProjectHost& m_host;
    const QString& m_script;
};

// Whether the frame stands in the project's script. Its text then ends in its place there.
bool standsIn(v8::Local<v8::Context> context, const Names& names, v8::Local<v8::Value> site,
              v8::Local<v8::String> script)
{
    v8::Local<v8::Value> file;
    return call(context, names.fileName, site).ToLocal(&file) && file->StrictEquals(script);
}

// A frame's text, such as "helper (Project:8:15)", "Project:3:1" or "eval (eval at f (Project:2:5),
// <anonymous>:1:1)", with its places in the project's script named by module. Only a frame that stands
// there, or whose code eval() ran, is read.
v8::MaybeLocal<v8::String> frameOf(v8::Local<v8::Context> context, const Names& names,
                                   v8::Local<v8::Value> site, const PlaceMapper* mapper,
                                   v8::Local<v8::String> script)
{
    v8::Isolate* const isolate = context->GetIsolate();
    v8::Local<v8::String> text;
    if (!textOf(context, call(context, names.toString, site), v8::String::Empty(isolate)).ToLocal(&text)
        || !mapper)
        return text;

    if (standsIn(context, names, site, script)) {
        QString frame = FromV8(isolate, text);
        const int end = frame.endsWith(u')') ? frame.size() - 1 : frame.size();
        if (const std::optional<std::pair<int, int>> numbers = lineAndColumnBefore(frame, end))
            mapper->map(frame, end, numbers->first, numbers->second);
        return ToV8(isolate, frame);
    }

    // Code that eval() ran: "NAME (ORIGIN, <anonymous>:LINE:COLUMN)".
    v8::Local<v8::Value> originValue;
    if (!call(context, names.evalOrigin, site).ToLocal(&originValue) || !originValue->IsString())
        return text;
    const QString origin = FromV8(isolate, originValue.As<v8::String>());
    QString frame = FromV8(isolate, text);
    const int separator = frame.lastIndexOf(u", ");
    if (separator < origin.size()
        || QStringView(frame).mid(separator - origin.size(), origin.size()) != origin)
        return text;
    mapper->mapOrigin(frame, separator);
    return ToV8(isolate, frame);
}

} // namespace

v8::MaybeLocal<v8::Value> PrepareStackTrace(v8::Local<v8::Context> context, v8::Local<v8::Value> error,
                                            v8::Local<v8::Array> sites)
{
    v8::Isolate* const isolate = context->GetIsolate();
    v8::EscapableHandleScope handles(isolate);

    Realm* const realm = Realm::of(context);
    Names ownNames;
    Names& names = realm ? realm->stackTraceNames : ownNames;
    FindStackTraceNames(names, context);
    v8::Local<v8::Value> first;
    if (sites->Length() > 0
        && (!sites->Get(context, 0).ToLocal(&first) || !findMethods(names, context, first)))
        return {};

    const v8::Local<v8::Value> errorClass =
        names.errorClass.IsEmpty() ? v8::Undefined(isolate).As<v8::Value>() : names.errorClass.Get(isolate);
    v8::Local<v8::Value> own;
    if (!errorClass->IsObject()) {
        own = v8::Undefined(isolate);
    } else if (!errorClass.As<v8::Object>()
                    ->Get(context, names.prepareStackTrace.Get(isolate))
                    .ToLocal(&own)) {
        return {};
    }
    if (own->IsFunction()) {
        v8::Local<v8::Value> arguments[] = {error, sites};
        return handles.EscapeMaybe(
            own.As<v8::Function>()->Call(context, errorClass, std::size(arguments), arguments));
    }

    IProjectHost* const host = realm ? realm->host() : nullptr;
    std::optional<PlaceMapper> mapper;
    v8::Local<v8::String> script;
    if (host && !realm->scriptName.isEmpty()) {
        mapper.emplace(*host, realm->scriptName);
        if (names.script.IsEmpty())
            names.script.Reset(isolate, ToV8(isolate, realm->scriptName));
        script = names.script.Get(isolate);
    }

    v8::Local<v8::String> text;
    if (!headOf(context, names, error).ToLocal(&text))
        return {};
    const v8::Local<v8::String> at = names.at.Get(isolate);
    for (std::uint32_t index = 0; index < sites->Length(); ++index) {
        v8::Local<v8::Value> site;
        v8::Local<v8::String> frame;
        if (!sites->Get(context, index).ToLocal(&site)
            || !frameOf(context, names, site, mapper ? &*mapper : nullptr, script).ToLocal(&frame))
            return {};
        text = v8::String::Concat(isolate, v8::String::Concat(isolate, text, at), frame);
    }
    return handles.Escape(v8::Local<v8::Value>(text));
}
