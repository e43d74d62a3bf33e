#include "breakpoint_conditions.h"

#include "realm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

constexpr int kRadix = 36;

// A JSON string is a JavaScript string literal too.
QString literal(QStringView text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// One of the inspector's remote objects, as its first line shows it.
QString shown(const QJsonObject& value)
{
    if (value.contains("description"))
        return value["description"].toString().section(u'\n', 0, 0);
    if (value["type"] == "string")
        return value["value"].toString();
    return value.contains("value") ? value["value"].toVariant().toString() : value["type"].toString();
}

} // namespace

// No script can guess the mark, and so none can report in a guard's name.
BreakpointConditions::BreakpointConditions()
    : m_mark("zodar condition " + QString::number(QRandomGenerator::system()->generate64(), kRadix))
{}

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

// The condition runs in a direct eval, so that it sees the frame's variables and gives its own value. A
// syntax error in it is an exception there too.
QString BreakpointConditions::guard(QStringView condition, int number) const
{
    return QString("try { eval(%1) } catch (error) { console.debug(%2, %3, error); false }")
        .arg(literal(condition), literal(m_mark), QString::number(number));
}

bool BreakpointConditions::takeReport(const QString& consoleEvent, v8::Isolate* isolate)
{
    if (!consoleEvent.contains(m_mark))
        return false;
    const QJsonArray arguments = QJsonDocument::fromJson(consoleEvent.toUtf8())["args"].toArray();
    if (arguments.size() != 3 || arguments[0].toObject()["value"] != m_mark)
        return false;

    Watched* const watched = find(arguments[1].toObject()["value"].toInt());
    Realm* const realm = Realm::current(isolate);
    if (!watched || std::exchange(watched->isReported, true) || !realm || !realm->host())
        return true;
    const QString text = "the breakpoint's condition threw " + shown(arguments[2].toObject());
    try {
        realm->host()->OnUncaughtException(Utf16(text), &watched->place);
    } catch (...) {
        // V8's frames lie between here and anybody who could handle it.
        qWarning("zodar: a receiver of an exception has thrown one");
    }
    return true;
}

BreakpointConditions::Watched* BreakpointConditions::find(int number)
{
    return number >= 1 && number <= std::ssize(m_watched) ? &m_watched[number - 1] : nullptr;
}
