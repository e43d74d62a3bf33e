/*
 * Bridges the inspector's UTF-16 text and jsoncpp's UTF-8 values. ParseJson repairs and parses a
 * message, JsonMember walks into it, and the remaining functions turn a single value into a number
 * or text.
 */
#include "bridge/debugger/inspector_json.h"

#include <json/reader.h>
#include <json/writer.h>

#include <QLocale>
#include <QRegularExpression>

namespace {

// JavaScript text may hold half a surrogate pair, for which jsoncpp would refuse the whole message.
QString withoutLoneSurrogates(QString json)
{
    static const QRegularExpression kLoneHalf(QStringLiteral(
        R"((?:\\\\|\\u[dD][89abAB][[:xdigit:]]{2}\\u[dD][c-fC-F][[:xdigit:]]{2})(*SKIP)(*FAIL))"
        R"(|\\u[dD][89a-fA-F][[:xdigit:]]{2})"));
    if (json.contains(u"\\ud", Qt::CaseInsensitive))
        json.replace(kLoneHalf, QChar(QChar::ReplacementCharacter));
    return json;
}

// Not QString::fromStdString, which would swallow a byte order mark.
QString decode(const std::string& utf8)
{
    // Behind the space a byte order mark is no longer at the front, so it survives the conversion.
    return QString::fromStdString(' ' + utf8).remove(0, 1);
}

} // namespace

Json::Value ParseJson(const char16_t* text)
{
    try {
        Json::Value value;
        if (Json::Reader().parse(withoutLoneSurrogates(QStringView(text).toString()).toStdString(), value))
            return value;
    } catch (const Json::Exception&) {
        // Nested too deeply.
    }
    return {};
}

const Json::Value& JsonMember(const Json::Value& object, const char* name)
{
    // The result refers into `object` or to a shared null, so the object must outlive it.
    return object.isObject() ? object[name] : Json::Value::nullSingleton();
}

int JsonToInt(const Json::Value& value)
{
    // 2.7 reads as 2, while 3000000000 does not fit an int and reads as 0.
    return value.isConvertibleTo(Json::intValue) ? value.asInt() : 0;
}

std::u16string JsonToString(const Json::Value& value)
{
    if (value.isArray() || value.isObject())
        return {};
    if (value.type() == Json::realValue)
        return QString::number(value.asDouble(), 'g', QLocale::FloatingPointShortest).toStdU16String();
    return decode(value.asString()).toStdU16String();
}

QString JsonToDisplayText(const Json::Value& value)
{
    // Rounds for display: 3.14159265 becomes 3.14159.
    constexpr int kDigits = 6;

    switch (value.type()) {
    case Json::realValue:
        return QString::number(value.asDouble(), 'g', kDigits);
    case Json::arrayValue: {
        QString text;
        // Every element is followed by a semicolon, the last one too: [1,2] gives "1;2;".
        for (const Json::Value& element : value)
            text += JsonToDisplayText(element) + u';';
        return text;
    }
    case Json::objectValue:
        return decode(Json::FastWriter().write(value));
    default:
        return decode(value.asString());
    }
}
