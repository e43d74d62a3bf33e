#include "evaluation.h"

#include "console.h"

#include <zodar/debugger.h>

#include <json/value.h>

namespace {

QString member(const Json::Value& object, const char* name)
{
    return QString::fromStdString(object[name].asString());
}

QString previewText(const Json::Value& preview)
{
    const bool isArray = preview["subtype"] == "array" || preview["subtype"] == "typedarray";
    QStringList parts;
    for (const Json::Value& property : preview["properties"]) {
        QString value = member(property, "value");
        if (property["type"] == "string")
            value = u'"' + value + u'"';
        else if (value.isEmpty())
            value = member(property, "type");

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

// One of the inspector's remote objects, on one line unless it is a text of several.
QString valueText(const Json::Value& value)
{
    const bool isPlain =
        !value.isMember("subtype") || value["subtype"] == "array" || value["subtype"] == "typedarray";
    if (isPlain && value.isMember("preview"))
        return previewText(value["preview"]);
    if (value.isMember("description"))
        return member(value, "description").section(u'\n', 0, 0);
    if (value["subtype"] == "null")
        return QStringLiteral("null");
    return member(value, value.isMember("value") ? "value" : "type");
}

class Printer final : public KDefaultCallback, public IKDebugConsoleSink
{
public:
    using KDefaultCallback::KDefaultCallback;

private:
    void _OnResponseResult(const Json::Value& result) override { Say(valueText(result)); }
    void _OnResponseException(const Json::Value& exception) override { PrintError(valueText(exception)); }

    void Log(const QString& text) override { Say(text); }
    void Warning(const QString& text) override { Say(text); }
    void Error(const QString& text) override { PrintError(text); }
};

} // namespace

void PrintEvaluation(IKJSIDE& ide, const QString& expression)
{
    Printer printer(&ide);
    ide.GetDebugger()->Evaluate(Utf16(expression), EvaluateOption::Preview, &printer, &printer);
}
