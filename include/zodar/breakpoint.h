#pragma once

// Breakpoints and bookmarks: what a line can carry, and how a code document lists them.

#include <suite/wstring.h>

#include <QStringList>

#include <cstdint>
#include <set>
#include <unordered_map>

enum class BreakPointStatus : std::int32_t { None = 0, Enabled = 1, Disabled = 2 };
enum class BookMarkStatus : std::int32_t { None = 0, Set = 1 };

// Where a breakpoint is asked for. The project turns the line of a module into that of the joined script and
// back; the debugger writes back where the engine placed it. Lines and columns count from 0.
struct V8LocationBreakPoint
{
    std::int32_t scriptId = 0;
    std::int32_t lineNumber = 0;
    std::int32_t columnNumber = 0;
    const char16_t* condition = nullptr; // the caller's; null for none
};

struct KBreakPointEntry
{
    // An empty id stands for a breakpoint that was set while the engine could not take it.
    std::set<nubo::vyx_wstring> engineIds;
    nubo::vyx_wstring condition;
    int line = 0;
};

struct KDisabledBreakPointEntry
{
    int line = 0;
    nubo::vyx_wstring condition;
};

// All three are keyed by block index. Lines count from 0.
using KEnabledBreakPoints = std::unordered_map<int, KBreakPointEntry>;
using KDisabledBreakPoints = std::unordered_map<int, KDisabledBreakPointEntry>;
using KBookMarks = std::unordered_map<int, int>;

// A breakpoint that pauses where any of several conditions holds keeps them in one condition, which the
// engine evaluates one by one: each could be a list of statements, whose value is that of the last, so no
// expression could join them. The text says how long each is, and reads as their disjunction:
// "/*either 5,6*/(n == 1\n) || (n == 22\n)". A condition that is not of this form is one condition.
inline QString JoinConditions(const QStringList& conditions)
{
    if (conditions.size() == 1)
        return conditions.front();
    QStringList lengths;
    QStringList parts;
    for (const QString& condition : conditions) {
        lengths += QString::number(condition.size());
        parts += u'(' + condition + QStringLiteral("\n)");
    }
    return QStringLiteral("/*either ") + lengths.join(u',') + QStringLiteral("*/")
           + parts.join(QStringLiteral(" || "));
}

inline QStringList SplitConditions(const QString& joined)
{
    const QString head = QStringLiteral("/*either ");
    const qsizetype end = joined.indexOf(QStringLiteral("*/"));
    if (!joined.startsWith(head) || end < 0)
        return {joined};
    QStringList conditions;
    qsizetype at = end + 2;
    for (const QStringView length : QStringView(joined).mid(head.size(), end - head.size()).split(u',')) {
        bool isNumber = false;
        const qsizetype size = length.toInt(&isNumber);
        if (!isNumber || size < 0 || at + size + 3 > joined.size())
            return {joined};
        conditions += joined.mid(at + 1, size);
        at += size + 3 + 4; // "(", "\n)", and " || " before the next
    }
    return conditions.size() > 1 && JoinConditions(conditions) == joined ? conditions : QStringList{joined};
}

// The condition of one breakpoint that pauses where either would; no condition holds always.
inline QString EitherCondition(const QString& one, const QString& other)
{
    if (one.isEmpty() || other.isEmpty())
        return {};
    QStringList conditions = SplitConditions(one);
    for (const QString& condition : SplitConditions(other)) {
        if (!conditions.contains(condition))
            conditions += condition;
    }
    return JoinConditions(conditions);
}
