/*
 * Finds a function's text in its module, and shows, runs or deletes the function. The object keeps
 * its name and parameters but no offsets: each operation asks the module's function list through
 * findRange(), so positions are those the list has at that moment. Module and project are reached
 * through the parent, and operations that need them fail, or answer S_FALSE or false, once it is
 * gone.
 */
#include "project/function.h"

#include "project/project.h"

namespace {

// On the first statement; in an empty body just inside its brace, and on the next line when the brace ends
// its own. A first statement that is a block is not stepped into.
int caretIn(QStringView text, const KZybFunctionRange& range)
{
    const int bodyStart = range.bodyStart.offset;
    if (range.bodyEnd.offset != range.end.offset)
        return bodyStart;
    // For "function f() {}" the brace is at 13 and the caret goes to 14; with a line break after
    // the brace it goes to 15. The clamp leaves an empty view, and so no shift, if the offset lies
    // beyond the text.
    const QStringView body = text.mid(std::min<qsizetype>(bodyStart, text.size()));
    return bodyStart + (body.startsWith(u"{\n") ? 2 : body.startsWith(u'{') ? 1 : 0);
}

} // namespace

void KZybFunction::SetInfo(IKJSModuleCode* module, QString name, QStringList paramNames,
                           std::vector<int> paramTypes)
{
    m_name = std::move(name);
    m_paramNames = std::move(paramNames);
    m_paramTypes = std::move(paramTypes);
    Init(module);
}

HRESULT KZybFunction::Close()
{
    IKJSProject* const project = GetProject();
    return project ? project->SetFunctionDescription(GetName(), nullptr) : E_FAIL;
}

IKJSProject* KZybFunction::GetProject()
{
    IKJSModuleCode* const module = GetModule();
    return module ? module->GetProject() : nullptr;
}

IKJSModuleCode* KZybFunction::GetModule()
{
    return ParentAs<IKJSModuleCode>(*this);
}

HRESULT KZybFunction::GetRange(int* startOffset, int* endOffset)
{
    if (!startOffset || !endOffset)
        return E_POINTER;
    const std::optional range = findRange();
    if (!range)
        return S_FALSE;
    *startOffset = range->start.offset;
    *endOffset = range->end.offset;
    return S_OK;
}

HRESULT KZybFunction::Show()
{
    const ComPtr self(this);
    const ComPtr module(GetModule());
    const ComPtr project(GetProject());
    // Covers the module too, since GetProject() is null without one.
    if (!project)
        return S_FALSE;
    // If the project is not unlocked, nothing is shown, yet this counts as success.
    if (!ProjectOf(*project).ShowUnlocked())
        return S_OK;
    const std::optional range = findRange();
    if (!range)
        return S_FALSE;

    const int target = caretIn(module->GetDocument()->ToPlainText(), *range);
    const ComPtr window(module->GetWindow());
    module->Activate();
    if (!window)
        return E_FAIL;
    window->SetCursorPosition(target);
    return window->SetVisible(true);
}

HRESULT KZybFunction::Run(VARIANT* arguments, int count, VARIANT* result)
{
    // A null array is accepted only with a count of zero.
    if (count < 0 || (count > 0 && !arguments))
        return E_INVALIDARG;
    // The macro may close the project or drop this function; these references keep both alive
    // until RunMacro returns.
    const ComPtr self(this);
    const ComPtr project(GetProject());
    if (!project)
        return E_FAIL;
    project->BeforeRun(true);
    return ProjectOf(*project).RunMacro(GetName(), arguments, count, result, this);
}

HRESULT KZybFunction::DeleteText()
{
    const ComPtr module(GetModule());
    // A range is found only when there is a module, so `module` needs no check of its own
    // afterwards.
    const std::optional range = findRange();
    if (!range)
        return S_FALSE;

    KTextCursor cursor(module->GetDocument(), range->start.offset);
    const EditBlock oneUndoStep(cursor);
    cursor.setPosition(range->end.offset, MoveMode::KeepAnchor);
    cursor.removeSelectedText();
    return S_OK;
}

bool KZybFunction::IsPositionInside(int offset)
{
    const std::optional range = findRange();
    return range && range->HasOffset(offset);
}

bool KZybFunction::IsLineInside(int line)
{
    const std::optional range = findRange();
    return range && range->HasLine(line);
}

const char16_t* KZybFunction::GetParamName(int index)
{
    return isParam(index) ? Utf16(m_paramNames.at(index)) : nullptr;
}

std::optional<KZybFunctionRange> KZybFunction::findRange()
{
    const ComPtr self(this);
    const ComPtr module(GetModule());
    if (!module)
        return std::nullopt;

    IKJSModuleFuncs& list = *module->GetFunctions();
    if (const KZybFunctionRange* const own = list.GetRange(this))
        return *own;
    // This object is no longer in the list, so the first function with the same name, parameter
    // names and types stands in for it. After f(a) has become f(b), nothing matches and the old
    // object has no range. The cast relies on the list holding only KZybFunction objects.
    for (int index = 0; auto* const other = static_cast<KZybFunction*>(list.GetItem(index)); ++index) {
        if (other->m_name == m_name && other->m_paramNames == m_paramNames
            && other->m_paramTypes == m_paramTypes)
            return *list.GetRange(other);
    }
    return std::nullopt;
}
