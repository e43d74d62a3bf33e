/*
 * Hands code to the debugger and turns the JSON of its replies into text for the terminal.
 * PrintEvaluation() lets a Printer show the value, the exception and console output as they
 * arrive; CompileError() only has the code compiled, and picks the message out of a Compilation.
 * Both callbacks live on the stack, so Evaluate() must be done with them when it returns.
 */
#include "evaluation.h"

#include "console.h"

#include <zodar/debugger.h>

#include <suite/terminal_text.h>

#include <json/reader.h>
#include <json/value.h>

namespace {

QString member(const Json::Value& object, const char* name)
{
    return QString::fromStdString(object[name].asString());
}

// An array of 1 and "a" becomes [1, "a"], and an object whose x is 1 becomes {x: 1}. A preview
// that the inspector cut short ends in "...".
QString previewText(const Json::Value& preview)
{
    const bool isArray = preview["subtype"] == "array" || preview["subtype"] == "typedarray";
    QStringList parts;
    for (const Json::Value& property : preview["properties"]) {
        QString value = member(property, "value");
        // A string goes through Printable on its own, before printableLines() splits the whole
        // text at its line breaks. Its quotes also keep an empty string visible, where other empty
        // values show their type instead.
        if (property["type"] == "string")
            value = u'"' + vrx::Printable(value) + u'"';
        else if (value.isEmpty())
            value = member(property, "type");

        // Elements of an array are named by their index and shown without it; its properties with
        // other names are left out.
        const QString name = member(property, "name");
        if (!isArray)
            parts.append(name + ": " + value);
        else if (!name.isEmpty() && name.front().isDigit())
            parts.append(value);
    }
    if (preview["overflow"].asBool())
        parts.append("...");
    return (isArray ? QStringLiteral("[%1]") : QStringLiteral("{%1}")).arg(parts.join(", "));
}

// One of the inspector's remote objects, as the inspector describes it.
QString rawValueText(const Json::Value& value)
{
    // Other subtypes, such as errors and dates, skip the preview for the first line of their
    // description, which for an error leaves out the stack.
    const bool isPlain =
        !value.isMember("subtype") || value["subtype"] == "array" || value["subtype"] == "typedarray";
    if (isPlain && value.isMember("preview"))
        return previewText(value["preview"]);
    if (value.isMember("description"))
        return member(value, "description").section(u'\n', 0, 0);
    // Has to come before the last line, because a JSON null reads as an empty string.
    if (value["subtype"] == "null")
        return QStringLiteral("null");
    // undefined carries no value, so its type serves as the text.
    return member(value, value.isMember("value") ? "value" : "type");
}

// The macro's text, whose control characters would drive the terminal; its lines stay lines.
QString printableLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = vrx::Printable(line);
    return lines.join(u'\n');
}

// The same on one line unless it is a text of several.
QString valueText(const Json::Value& value)
{
    return printableLines(rawValueText(value));
}

// One object in two roles: it receives the reply to the evaluation, and whatever the expression
// writes to the console meanwhile.
class Printer final : public KDefaultCallback, public IKDebugConsoleSink
{
public:
    using KDefaultCallback::KDefaultCallback;

private:
    void _OnResponseResult(const Json::Value& result) override { Say(valueText(result)); }
    void _OnResponseException(const Json::Value& exception) override { PrintError(valueText(exception)); }

    void Log(const QString& text) override { Say(printableLines(text)); }
    void Warning(const QString& text) override { Say(printableLines(text)); }
    void Error(const QString& text) override { PrintError(text); }
};

// Hears the reply to a compilation, which holds nothing but what went wrong. A request that failed says
// nothing about the code.
class Compilation final : public IZYBInspectorCallback
{
public:
    void OnResponse(const char16_t* json) override
    {
        Json::Value reply;
        if (!Json::Reader().parse(QStringView(json).toString().toStdString(), reply) || !reply.isObject())
            return;
        // Null when the code compiled, and then `error` stays unset.
        const Json::Value details = reply["result"]["exceptionDetails"];
        if (details.isObject())
            error =
                details["exception"].isObject() ? valueText(details["exception"]) : member(details, "text");
    }
    void OnError(const char16_t*) override {}

    std::optional<QString> error;
};

} // namespace

std::optional<QString> CompileError(IKJSIDE& ide, const QString& code)
{
    Compilation compilation;
    ide.GetDebugger()->Evaluate(Utf16(code), EvaluateOption::CompileOnly | EvaluateOption::Silent,
                                &compilation, nullptr);
    return compilation.error;
}

void PrintEvaluation(IKJSIDE& ide, const QString& expression)
{
    Printer printer(&ide);
    ide.GetDebugger()->Evaluate(Utf16(expression), EvaluateOption::Preview, &printer, &printer);
}
