#include "break_points.h"

#include "console.h"
#include "evaluation.h"

#include <suite/terminal_text.h>
#include <zodar/code_document.h>
#include <zodar/module_file_lines.h>
#include <zodar/project.h>

namespace {

// An invalid handle when the place names no line.
KTextBlock findLine(IKJSIDE& ide, const QString& place)
{
    const QString name = place.section(u':', 0, 0);
    bool isNumber = false;
    const int number = place.section(u':', 1, 1).toInt(&isNumber);
    if (!isNumber) {
        PrintError(QString("\"%1\" is not of the form MODULE:LINE").arg(place));
        return {};
    }

    IKJSProject* const project = ide.GetActiveProject();
    const ComPtr module =
        Query<IKJSModuleCode>(project ? project->GetModules()->FindByName(Utf16(name)) : nullptr);
    if (!module) {
        PrintError(QString("there is no code module \"%1\"").arg(name));
        return {};
    }
    const int line = ModuleLineOf(*module, number - 1);
    if (number < 1 || line < 0 || line >= module->GetLineCount()) {
        // The header line of the module's file names the module.
        const bool isHeader = number >= 1 && line < 0;
        PrintError(name + " has no line " + QString::number(number) + (isHeader ? " of code" : ""));
        return {};
    }
    return module->GetDocument()->FindBlockByNumber(line);
}

QString placeOf(const KTextBlock& line)
{
    return PlaceText(*line.document()->GetCodeModule(), line.blockNumber());
}

// The engine moves a breakpoint to the nearest line that holds code, which may come before the one asked for,
// and the line goes with it. Its new engine id tells which line that is: its index in the document.
std::optional<int> lineWithNewId(IKZybCodeDocument& document, const KEnabledBreakPoints& before)
{
    for (const auto& [block, entry] : document.GetEnabledBreakPoints()) {
        const auto earlier = before.find(block);
        for (const nubo::vyx_wstring& id : entry.engineIds) {
            if (!id.empty() && (earlier == before.end() || !earlier->second.engineIds.contains(id)))
                return block;
        }
    }
    return std::nullopt;
}

// A line without code gives its breakpoint to the code after it, whether it is blank or holds a comment; the
// engine takes care of comments. Invalid when only blank lines follow.
KTextBlock nonBlankFrom(KTextBlock line)
{
    while (line.isValid() && line.text().trimmed().isEmpty())
        line = line.next();
    return line;
}

void refuseSecondOn(const KTextBlock& line)
{
    PrintError(QString("there is already a breakpoint at %1; delete it first").arg(placeOf(line)));
}

// Nothing when the condition compiles, after it has said why not.
bool refusesCondition(IKJSIDE& ide, const KTextBlock& line, const QString& condition)
{
    // V8 would take a condition that cannot compile for false, and pause nowhere.
    const std::optional<QString> error = condition.isEmpty() ? std::nullopt : CompileError(ide, condition);
    if (error)
        PrintError(placeOf(line),
                   QString("the condition \"%1\" cannot be compiled: %2").arg(condition, *error));
    return error.has_value();
}

// The line of the document's breakpoint that lies nearest to `line`, below before above.
std::optional<int> nearestBreakPoint(IKZybCodeDocument& document, int line)
{
    std::optional<int> nearest;
    for (const auto& [block, entry] : document.GetEnabledBreakPoints()) {
        const int number = document.BlockFromIndex(block).blockNumber();
        const auto distance = [line](int other) { return std::abs(other - line) * 2 + (other < line); };
        if (!nearest || distance(number) < distance(*nearest))
            nearest = number;
    }
    return nearest;
}

} // namespace

QString PlaceText(IKJSModuleBase& module, int line)
{
    return vrx::Printable(module.GetName()) + u':' + QString::number(FileLineOf(module, line) + 1);
}

std::optional<QString> AddBreakPoint(IKJSIDE& ide, const QString& place)
{
    const KTextBlock asked = findLine(ide, place);
    if (!asked.isValid())
        return std::nullopt;
    KTextBlock line = nonBlankFrom(asked);
    if (!line.isValid()) {
        PrintError("there is no code at " + placeOf(asked));
        return std::nullopt;
    }
    // A line holds one breakpoint, with one condition: a second would take its place.
    if (line.breakPointStatus() == BreakPointStatus::Enabled) {
        refuseSecondOn(line);
        return std::nullopt;
    }

    const QString condition = place.section(u':', 2);
    if (refusesCondition(ide, line, condition))
        return std::nullopt;

    IKZybCodeDocument& document = *line.document();
    const KEnabledBreakPoints before = document.GetEnabledBreakPoints();
    // Before the script is compiled the engine takes no breakpoint, and the line keeps it for later.
    if (line.setBreakPoint(BreakPointStatus::Enabled, true, condition)) {
        if (const std::optional<int> moved = lineWithNewId(document, before)) {
            KTextBlock placed = document.BlockFromIndex(*moved);
            const auto earlier = before.find(*moved);
            if (earlier == before.end())
                return placeOf(placed);
            // It came to a line that has one: the engine keeps both, and the line is set again as it was.
            const QString kept = QStringView(earlier->second.condition).toString();
            placed.setBreakPoint(BreakPointStatus::None, false, {});
            placed.setBreakPoint(BreakPointStatus::Enabled, !kept.isEmpty(), kept);
            refuseSecondOn(placed);
            return std::nullopt;
        }
        if (line.breakPointStatus() == BreakPointStatus::Enabled)
            return placeOf(line);
    }
    PrintError("there is no code at " + placeOf(asked));
    return std::nullopt;
}

bool DeleteBreakPoint(IKJSIDE& ide, const QString& place)
{
    KTextBlock line = findLine(ide, place);
    if (!line.isValid())
        return false;
    if (line.breakPointStatus() == BreakPointStatus::None) {
        PrintError("there is no breakpoint at " + placeOf(line));
        return false;
    }
    return line.setBreakPoint(BreakPointStatus::None, false, {});
}

bool PendingBreakPoints::add(IKJSIDE& ide, const QString& place)
{
    const KTextBlock asked = findLine(ide, place);
    if (!asked.isValid())
        return false;
    KTextBlock line = nonBlankFrom(asked);
    if (!line.isValid()) {
        PrintError("there is no code at " + placeOf(asked));
        return false;
    }
    const QString condition = place.section(u':', 2);
    if (refusesCondition(ide, line, condition))
        return false;

    const ComPtr module(line.document()->GetCodeModule());
    const bool isTaken = line.breakPointStatus() == BreakPointStatus::Enabled;
    const bool askedTwice = std::ranges::any_of(m_requests, [&](const Request& request) {
        return request.module.get() == module.get() && request.asked == asked.blockNumber();
    });
    if (isTaken && askedTwice) {
        refuseSecondOn(line);
        return false;
    }
    const QString joined = isTaken ? EitherCondition(line.breakPointCondition(), condition) : condition;
    if (!line.setBreakPoint(BreakPointStatus::Enabled, true, joined))
        return false;
    m_requests.push_back({module, asked.blockNumber(), line.blockNumber()});
    return true;
}

void PendingBreakPoints::sayWhereMoved(const KZybCallFrame& frame)
{
    // The engine has placed them all by the first pause, and nobody at the prompt has added or deleted one.
    if (!m_isPlaced) {
        m_isPlaced = true;
        for (Request& request : m_requests) {
            IKZybCodeDocument& document = *request.module->GetDocument();
            const bool stayed =
                document.FindBlockByNumber(request.placed).breakPointStatus() == BreakPointStatus::Enabled;
            request.standing = stayed ? request.placed : nearestBreakPoint(document, request.placed);
        }
    }
    for (Request& request : m_requests) {
        if (request.isTold || request.module.get() != frame.module || request.asked == frame.lineNumber
            || request.standing != frame.lineNumber)
            continue;
        request.isTold = true;
        Say(QString("the breakpoint asked for at %1 stands at %2")
                .arg(PlaceText(*request.module, request.asked),
                     PlaceText(*request.module, frame.lineNumber)));
    }
}
