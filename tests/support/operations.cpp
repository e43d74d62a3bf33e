/*
 * Extracts function names from a public header by matching its text, without parsing C++.
 * OperationsOf cuts out the body of the type and hands a struct to virtualOperations and a class
 * to publicMembers. The results therefore depend on how the headers are laid out.
 */
#include "support/operations.h"

#include "support/files.h"

#include <QRegularExpression>

namespace {

QStringList virtualOperations(QStringView body)
{
    QStringList names;
    // The name is the word before the first parenthesis: "virtual bool GetTypeInfo(int)" gives
    // GetTypeInfo.
    const QRegularExpression declaration(R"(\bvirtual\s[^;(]*?\b(\w+)\s*\()");
    for (auto matches = declaration.globalMatch(body); matches.hasNext();)
        names.append(matches.next().captured(1));
    return names;
}

// One declaration begins on each line that names a function first.
QStringList publicMembers(QStringView body)
{
    const qsizetype end = body.indexOf(u"\nprivate:");
    QStringList names;
    // No slash may come before the name, which keeps comment lines out.
    const QRegularExpression declaration(R"(^\s+[^/(]*?\b(\w+)\s*\()");
    for (const QStringView line : body.left(end).split(u'\n')) {
        const QRegularExpressionMatch match = declaration.match(line);
        if (match.hasMatch() && !line.contains(u"operator") && match.captured(1) != u"return")
            names.append(match.captured(1));
    }
    return names;
}

} // namespace

QStringList OperationsOf(const QString& header, const QString& type)
{
    const QString text = QString::fromUtf8(ReadFile(SourcePath("include/zodar/" + header)));
    // The pattern needs an opening brace with no semicolon before it, so a forward declaration
    // does not match.
    const QRegularExpressionMatch begin =
        QRegularExpression("\\n(struct|class ZODAR_API) " + type + "\\b[^;{]*\\{").match(text);
    const qsizetype end = text.indexOf("\n};", begin.capturedEnd());
    // The failure is returned as a list entry, so a comparison with the expected names fails and
    // shows the reason.
    if (!begin.hasMatch() || end < 0)
        return {"(no type " + type + " in " + header + ")"};
    const QStringView body = QStringView(text).mid(begin.capturedEnd(), end - begin.capturedEnd());
    return begin.captured(1) == u"struct" ? virtualOperations(body) : publicMembers(body);
}
