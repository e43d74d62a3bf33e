/*
 * Implements a module of code around its text document, the list of its functions and a parser. An
 * edit reported through SetChanged marks the syntax tree as stale, and the next request for the
 * tree or the parser parses the whole text again. Questions about functions go through the
 * function list, whose searches bring it up to date, and offsets become lines by way of the
 * document's blocks. Lines count from 0, and -1 stands for no window or no such function.
 */
#include "project/module_code.h"

#include "analysis/syntax/parser.h"
#include "project/module_file.h"

#include <zodar/event_info.h>

void KZybModuleCode::Init(IKJSProject* project, const QString& name, int id, bool initFlag)
{
    m_initFlag = initFlag;
    KZybModuleBase::Init(project, name, id);
    InitChild(*m_functions, *this);
    InitChild(*m_document, *this);
    // The base Init made this window before the document was attached, so its cursor is attached
    // only now.
    if (IKZybModuleWindow* const window = GetWindow())
        window->AttachCursor();
}

HRESULT KZybModuleCode::SetName(const char16_t* name)
{
    // Holds the module while listeners to the notifications run, as one of them may let go of it.
    const ComPtr self(this);
    const QString trimmed = TrimmedName(name).toString();
    // Names that differ only in case count as the same: renaming "Main" to "main" succeeds and
    // keeps "Main".
    if (trimmed.compare(QStringView(GetName()), Qt::CaseInsensitive) == 0)
        return S_OK;
    if (!IsNameAvailable(name)) {
        NotifyIde(*this, NotifyId::NameRejected);
        return E_FAIL;
    }
    rename(trimmed);
    return SetModified(true);
}

HRESULT KZybModuleCode::Delete()
{
    // Closing the module cuts it off from its project, after which GetProject gives null. So the
    // project is taken first, and the engine's break points are removed while it can still be
    // reached.
    const ComPtr project(GetProject());
    RemoveEngineBreakPoints();
    KZybModuleBase::Delete();
    return project ? project->OnCodeChanged() : S_OK;
}

HRESULT KZybModuleCode::SetChanged(bool changed)
{
    // Set before the base class notifies, so that a listener who asks for the tree gets a new one.
    // A call with false does not cancel a parse that is still due.
    m_reparse |= changed;
    return KZybModuleBase::SetChanged(changed);
}

int KZybModuleCode::GetCursorLine()
{
    IKZybModuleWindow* const window = GetWindow();
    return window ? window->GetCursor()->blockNumber() : -1;
}

HRESULT KZybModuleCode::SetCursorLine(int line)
{
    IKZybModuleWindow* const window = GetWindow();
    return window ? window->SetCursorLine(line) : E_FAIL;
}

int KZybModuleCode::GetCursorColumn()
{
    IKZybModuleWindow* const window = GetWindow();
    return window ? window->GetCursorColumn() : -1;
}

HRESULT KZybModuleCode::SetCursorColumn(int column)
{
    IKZybModuleWindow* const window = GetWindow();
    return window ? window->SetCursorColumn(column) : E_FAIL;
}

KZybModuleFunctions* KZybModuleCode::GetFunctions()
{
    // Called for its effect: it brings this module's list up to date. A closed module returns its
    // list as it stands.
    if (IKJSProject* const project = GetProject())
        project->GetFunctions();
    return m_functions.get();
}

IKJSFunction* KZybModuleCode::GetCurrentFunction()
{
    IKZybModuleWindow* const window = GetWindow();
    return window ? m_functions->FindByPosition(window->GetCursor()->position()) : nullptr;
}

KJSLint::AstNode* KZybModuleCode::GetSyntaxTree()
{
    return parsed().root();
}

HRESULT KZybModuleCode::GetParser(std::shared_ptr<KJSLint::KJSParserLoose>* parser)
{
    if (!parser)
        return E_POINTER;
    // Also makes the parser if there is none, so the caller never receives null. The parser is
    // shared, and a later parse changes it for everyone who holds it.
    parsed();
    *parser = m_parser;
    return S_OK;
}

ModuleFileResult KZybModuleCode::LoadFromFile(QString path)
{
    const ModuleFile file = ReadModuleFile(path);
    if (file.result == ModuleFileResult::Done)
        InsertCode(file.text());
    return file.result;
}

HRESULT KZybModuleCode::InsertCode(QString text)
{
    const ComPtr self(this);
    return InsertTextAtLine(FindInsertLine(GetFunctions()->GetItem(0)), std::move(text));
}

HRESULT KZybModuleCode::InsertTextAtLine(int line, QString text)
{
    // The line is brought into range: with 5 lines, 9 becomes 4 and -2 becomes 0.
    KTextCursor(m_document->FindBlockByNumber(std::max(0, std::min(line, GetLineCount() - 1))))
        .insertText(text + '\n');
    return S_OK;
}

HRESULT KZybModuleCode::DeleteLines(int first, int count)
{
    if (count <= 0)
        return S_FALSE;
    const ComPtr self(this);
    SetChanged(true);

    // Counted after the notification, whose listeners may have changed the text.
    const int lineCount = GetLineCount();
    first = std::max(0, std::min(first, lineCount - 1));
    const int start = m_document->FindBlockByNumber(first).position();
    // The last separator stays, so a range that reaches it takes the one before it instead.
    const bool reachesEnd = count >= lineCount - first;
    KTextCursor cursor(m_document.get(), reachesEnd ? start - 1 : start);
    cursor.setPosition(reachesEnd ? m_document->CharacterCount() - 1
                                  : m_document->FindBlockByNumber(first + count).position(),
                       MoveMode::KeepAnchor);
    cursor.removeSelectedText();
    return S_OK;
}

int KZybModuleCode::FindText(int firstLine, int lastLine, int startColumn, int endColumn, const QString& text,
                             FindFlags flags)
{
    return KTextCursor(m_document.get())
        .findRange(std::max(firstLine, 0), std::min(lastLine, GetLineCount() - 1), startColumn, endColumn,
                   text, flags);
}

QString KZybModuleCode::GetLinesText(int first, int count)
{
    QStringList lines;
    // Stops at the end of the text, so fewer lines than asked for may come back.
    for (KTextBlock line = m_document->FindBlockByNumber(drawnIn(first));
         line.isValid() && lines.size() < count; line = line.next())
        lines.append(line.text());
    return lines.join('\n');
}

int KZybModuleCode::GetFunctionLineCount(const char16_t* name)
{
    const KZybFunctionRange* const range = rangeOf(name);
    return range ? lineOf(range->end.offset) - lineOf(range->start.offset) + 1 : -1;
}

int KZybModuleCode::GetFunctionStartLine(const char16_t* name)
{
    const KZybFunctionRange* const range = rangeOf(name);
    return range ? lineOf(range->start.offset) : -1;
}

std::list<const char16_t*> KZybModuleCode::GetFunctionNamesAtLine(int line)
{
    std::list<const char16_t*> names;
    // The pointers lead to the functions' own names and hold no longer than those functions do.
    for (IKJSFunction* const function : m_functions->FindAllByLine(drawnIn(line)))
        names.push_back(function->GetName());
    return names;
}

int KZybModuleCode::GetInsertLineBefore(const char16_t* name)
{
    IKJSFunction* const function = m_functions->FindByName(name);
    return function ? FindInsertLine(function) : -1;
}

HRESULT KZybModuleCode::CreateFunction(const char16_t* eventName, const char16_t* objectName)
{
    IKJSIDE* const ide = GetIDE();
    if (!ide)
        return E_FAIL;
    IKApiEventInfo& events = *ide->GetApiEventInfo();
    const QString signature =
        events.FindEventSignature(eventName, events.FindObjectKind(objectName, GetProject()));
    if (signature.isEmpty())
        return E_FAIL;
    // Object "Button1" and signature "Click()" give the header "Button1_Click()".
    AppendFunction(QStringView(objectName).toString() + '_' + signature);
    return S_OK;
}

KTextCursor KZybModuleCode::AppendFunction(const QString& header, const QString& comment)
{
    const ComPtr self(this);
    // The character count includes the final separator, so one less is the end of the text. A line
    // break is added only when the last line already holds something, which keeps the function off
    // that line.
    KTextCursor cursor(m_document.get(), m_document->CharacterCount() - 1);
    const QString lineBreak = cursor.block().text().trimmed().isEmpty() ? "" : "\n";
    {
        const EditBlock oneUndoStep(cursor);
        cursor.insertText(lineBreak + comment + "function " + header + "\n{\n");
        // Just after the opening brace's line break, which is the empty line between the braces.
        const int body = cursor.position();
        cursor.insertText("\n}\n");
        cursor.setPosition(body);
    }
    if (IKZybModuleWindow* const window = GetWindow())
        window->SetCursorPosition(cursor.position());
    return cursor;
}

void KZybModuleCode::ReplayBreakPoints()
{
    // The lines are collected before any is set again, so the loop does not depend on a collection
    // that setting may change. Sorting puts them in text order.
    std::vector<KTextBlock> lines;
    for (const auto& [blockIndex, breakPoint] : m_document->GetEnabledBreakPoints())
        lines.push_back(m_document->BlockFromIndex(blockIndex));
    std::ranges::sort(lines, {}, &KTextBlock::position);

    for (KTextBlock& line : lines) {
        if (line.breakPointStatus() == BreakPointStatus::Enabled)
            line.setBreakPoint(BreakPointStatus::Enabled, false, {});
    }
}

void KZybModuleCode::RemoveEngineBreakPoints()
{
    const ComPtr project(GetProject());
    if (!project)
        return;
    // Loops over a copy, as removing a break point from the project may change the document's own
    // collection.
    for (const auto& [blockIndex, breakPoint] : KEnabledBreakPoints(m_document->GetEnabledBreakPoints())) {
        for (const nubo::vyx_wstring& id : breakPoint.engineIds) {
            if (!id.empty())
                project->RemoveBreakPoint(id.c_str());
        }
    }
}

// The line after the function above `function`; without one, after the last text above the last line.
int KZybModuleCode::FindInsertLine(IKJSFunction* function)
{
    if (!function) {
        KTextBlock line = m_document->LastBlock().previous();
        while (line.isValid() && line.length() == 1)
            line = line.previous();
        return line.blockNumber() + 1;
    }

    const int ownLine = m_functions->GetRange(function)->start.line;
    for (int index = m_functions->IndexOf(function) - 1; index >= 0; --index) {
        const KZybFunctionRange& above = *m_functions->GetRange(m_functions->At(index));
        if (above.start.line < ownLine)
            return std::min(above.end.line + 1, ownLine);
    }
    return 0;
}

// The line just past the last stays where it is, and holds nothing.
int KZybModuleCode::drawnIn(int line)
{
    // With 5 lines, 7 becomes 4, -1 becomes 0, and 5 stays 5.
    return line > GetLineCount() ? GetLineCount() - 1 : std::max(line, 0);
}

const KZybFunctionRange* KZybModuleCode::rangeOf(const char16_t* functionName)
{
    // The range stands in the list's own map, so use it before another search can rebuild the
    // list.
    return m_functions->GetRange(m_functions->FindByName(functionName));
}

KJSLint::KJSParserLoose& KZybModuleCode::parsed()
{
    if (!m_parser)
        m_parser = std::make_shared<KJSLint::KJSParserLoose>();
    // The flag is cleared before the parse, so a change reported from then on asks for another
    // one.
    if (std::exchange(m_reparse, false))
        m_parser->Parse(m_document->ToPlainText());
    return *m_parser;
}
