// complete, info and signature: what an editor would show with its cursor at a place.

#include "commands/commands.h"
#include "commands/project_files.h"

#include <zodar/code_analyzer.h>
#include <zodar/code_document.h>
#include <zodar/module_file_lines.h>

#include <suite/terminal_text.h>

#include <QRegularExpression>

#include <iostream>

#include <unistd.h>

namespace {

// The analyzer is a bare reference reached through the host's project, while the module is held by
// a ComPtr. The Host must therefore outlive the Cursor, which is why each caller declares the Host
// first.
struct Cursor
{
    IKJSCodeAnalyzer& analyzer;
    ComPtr<IKJSModuleCode> module;
    int position;
};

Cursor openAt(Host& host, const Options& options)
{
    const QRegularExpressionMatch place =
        QRegularExpression("^([^:]+):([0-9]+):([0-9]+)$").match(options.place);
    if (!place.hasMatch())
        throw CommandError("--at takes MODULE:LINE:COLUMN, not \"" + options.place + '"');

    IKJSProject& project = OpenProjectFiles(host, options.files);
    const ComPtr module = Query<IKJSModuleCode>(project.GetModules()->FindByName(Utf16(place.captured(1))));
    if (!module)
        throw CommandError("there is no code module \"" + place.captured(1) + '"');

    // The length of a line counts its line break, in front of which the cursor can stand.
    const int fileLine = place.captured(2).toInt() - 1;
    const int moduleLine = fileLine < 0 ? -1 : ModuleLineOf(*module, fileLine);
    const KTextBlock line =
        moduleLine < 0 ? KTextBlock() : module->GetDocument()->FindBlockByNumber(moduleLine);
    const int column = place.captured(3).toInt();
    // A line holding "ab" has length 3, so columns 1 to 3 pass and column 4 is refused.
    if (!line.isValid() || column < 1 || column > line.length())
        throw CommandError(options.place + " is outside the module's text");
    return {*project.GetCodeAnalyzer(), module, line.position() + column - 1};
}

// Names follow the order of the table, not that of the bits: Number and String together give
// "number|string". Flags that match no entry give "?", so the column after the tab is never empty.
QString kindsOf(int flags)
{
    constexpr std::pair<int, const char*> kKinds[] = {
        {TypeFlag::Null, "null"},     {TypeFlag::Undefined, "undefined"}, {TypeFlag::Number, "number"},
        {TypeFlag::String, "string"}, {TypeFlag::Boolean, "boolean"},     {TypeFlag::Symbol, "symbol"},
        {TypeFlag::Object, "object"}, {TypeFlag::Function, "function"},   {TypeFlag::ReservedWord, "keyword"},
    };

    QStringList kinds;
    for (const auto& [flag, name] : kKinds) {
        if (flags & flag)
            kinds.append(name);
    }
    return kinds.isEmpty() ? "?" : kinds.join('|');
}

// The analyser marks an optional parameter with <i> and the current one with <b>, for an editor's tooltip. A
// terminal shows them as italic and bold; elsewhere the current parameter stands between asterisks, which no
// name or type holds.
QString shownQuickInfo(const QString& text, bool styled)
{
    constexpr std::tuple<const char*, const char*, const char*> kMarks[] = {
        {"<b>", "\33[1m", "*"},
        {"</b>", "\33[22m", "*"},
        {"<i>", "\33[3m", ""},
        {"</i>", "\33[23m", ""},
    };

    // Escaping comes first. Done after the loop, it would also escape the style codes that the
    // loop puts in.
    QString shown = vrx::Printable(text);
    // Unstyled, "f(<b>a</b>, <i>b</i>)" becomes "f(*a*, b)".
    for (const auto& [mark, style, plain] : kMarks)
        shown.replace(mark, styled ? style : plain);
    return shown;
}

ExitStatus printQuickInfo(const Options& options, QuickInfoMode mode)
{
    Host host;
    const Cursor cursor = openAt(host, options);
    const QString text = cursor.analyzer.GetQuickInfo(cursor.module.get(), cursor.position, mode);
    // Having nothing to say about a place is no error: nothing is printed and the status is still
    // Done.
    if (!text.isEmpty())
        std::cout << shownQuickInfo(text, vrx::ShowsStyles(STDOUT_FILENO)).toStdString() << '\n';
    return ExitStatus::Done;
}

} // namespace

ExitStatus Complete(const Options& options)
{
    Host host;
    // Not const, unlike in printQuickInfo, because GetMemberList takes the position by address.
    Cursor cursor = openAt(host, options);
    QString prefix;
    CompletionList list;
    cursor.analyzer.GetMemberList(cursor.module.get(), &cursor.position, &prefix, &list,
                                  CompletionFlag::Members | CompletionFlag::ValueHints);

    QStringList names = list.keys();
    // The sort compares code units, so "Zeta" comes before "alpha", and the output does not depend
    // on the order of the list's keys.
    names.sort();
    for (const QString& name : names)
        std::cout << vrx::Printable(name).toStdString() << '\t' << kindsOf(list.value(name)).toStdString()
                  << '\n';
    return ExitStatus::Done;
}

ExitStatus Info(const Options& options)
{
    return printQuickInfo(options, QuickInfoMode::Info);
}

ExitStatus Signature(const Options& options)
{
    return printQuickInfo(options, QuickInfoMode::Signature);
}
