/*
 * Writes a macro into a code module while it is being recorded, and takes steps back through the
 * document's own undo. StartMacro() inserts an empty function and keeps a cursor in it, and the
 * Record methods insert lines there. Each undo command that the document reports during such an
 * insertion raises m_editCount, and a mark stores that count as it was when a step began. Undoing
 * a step means calling Undo() as often as the count has grown since its mark.
 */
#include "project/recorder.h"

#include "project/project.h"

#include <QScopedValueRollback>

namespace {

constexpr unsigned kRingSize = 9;
// The steps use keys 0 to 8, so key 9 lets this mark share their map without a clash.
constexpr unsigned kLatestStatement = kRingSize;

// A statement is written line by line, and empty lines are left out.
QStringList linesOf(const QString& text)
{
    return text.split('\n', Qt::SkipEmptyParts);
}

// Only line breaks count as nothing: "\n\n" gives true, but a line holding a single space is a
// statement.
bool writesNothing(const char16_t* text)
{
    return linesOf(QStringView(text).toString()).isEmpty();
}

QString commentLine(QString text)
{
    return " * " + text.replace("*/", "* /") + '\n';
}

} // namespace

HRESULT KZybRecorder::StartMacro(IKJSProject* project, const char16_t* name, const char16_t* description)
{
    const ComPtr held(project);
    if (!project)
        return E_FAIL;
    // The name is written as code, where anything else would break the whole project's script.
    auto* const ours = dynamic_cast<KZybProject*>(project);
    if (!ours)
        return E_FAIL;
    if (!ours->CanRecordMacro(QStringView(name)))
        return E_INVALIDARG;
    // The checks above return first, so a refused name leaves a running recording as it was. A
    // missing macro module is noticed only after that recording has ended.
    Stop();

    const ComPtr module(dynamic_cast<KZybModuleCode*>(project->GetMacroModule()));
    if (!module)
        return E_FAIL;
    m_module = module;
    module->AdviseSink(this);
    module->GetDocument()->AdviseSink(this);

    // Under the function's own name, which is how the project finds the description.
    project->SetFunctionDescription(Utf16(*MacroNameAsRead(QStringView(name))), description);
    InsertSkeleton(QStringView(name).toString(), QStringView(description).toString());
    return S_OK;
}

HRESULT KZybRecorder::Stop()
{
    // Must come before m_module is cleared, because Reset() does nothing without a module.
    Reset();
    m_insertionPoint.toNull();
    // The member is null before the sinks are removed, so a nested Stop() finds nothing to do,
    // while the local reference keeps the module alive.
    if (const ComPtr module = std::exchange(m_module, nullptr)) {
        module->UnadviseSink(this);
        module->GetDocument()->UnadviseSink(this);
    }
    return S_OK;
}

HRESULT KZybRecorder::RecordContinuation(const char16_t* text)
{
    if (!m_module)
        return E_FAIL;
    if (writesNothing(text))
        return S_FALSE;
    SetStepMark(kLatestStatement);
    m_continuation = true;
    return InsertStatement(QStringView(text).toString());
}

HRESULT KZybRecorder::RecordStep(const char16_t* text)
{
    if (!m_module)
        return E_FAIL;
    // It would take a slot of the ring that taking it back empties nothing.
    if (writesNothing(text))
        return S_FALSE;
    // Both marks get the same count. A continuation later moves only the latest-statement mark, so
    // UndoSteps() still takes the step back together with its continuations.
    SetStepMark(kLatestStatement);
    SetStepMark(m_step);
    m_continuation = false;
    // The tenth step overwrites the mark of the first, so no more than nine steps can be taken
    // back.
    m_step = (m_step + 1) % kRingSize;
    return InsertStatement(QStringView(text).toString());
}

HRESULT KZybRecorder::UndoLastStep()
{
    if (!m_module || !m_continuation)
        return E_ACCESSDENIED;
    return undoToMark(kLatestStatement) ? S_OK : E_INVALIDARG;
}

HRESULT KZybRecorder::UndoSteps(unsigned count)
{
    if (!m_module)
        return E_ACCESSDENIED;
    // Suppose each line adds one command and the count is 2 after the skeleton. A one-line step
    // marks 2 and a two-line step marks 3, which leaves the count at 5. UndoSteps(2) then undoes 2
    // commands, back to 3, and 1 more, back to 2.
    for (count = std::min(count, kRingSize); count > 0; --count) {
        // Adding kRingSize before subtracting keeps the unsigned value from wrapping: from 0 this
        // goes to 8.
        m_step = (m_step + kRingSize - 1) % kRingSize;
        undoToMark(m_step);
    }
    return S_OK;
}

HRESULT KZybRecorder::Reset()
{
    if (!m_module)
        return E_FAIL;
    m_editCount = 0;
    m_step = 0;
    m_continuation = false;
    m_stepMarks.clear();
    return S_OK;
}

HRESULT KZybRecorder::CountEdit()
{
    if (!m_module)
        return E_FAIL;
    ++m_editCount;
    return S_OK;
}

bool KZybRecorder::OnNotify(zutNotify* notify)
{
    switch (notify->id) {
    case NotifyId::zutDestroy:
        if (notify->sender == m_module.get())
            Stop();
        break;
    case NotifyId::CodeDocUndoCommandAdded:
        // An edit from elsewhere drops all marks, since counting back over it would undo that edit
        // instead of a recorded step.
        m_inOwnEdit ? CountEdit() : Reset();
        break;
    case NotifyId::CodeDocChanged:
        // Somebody's undo or redo adds no command, but moves the steps that were counted just the same.
        if (!m_inOwnEdit)
            Reset();
        break;
    default:
        break;
    }
    return true;
}

void KZybRecorder::InsertSkeleton(const QString& name, const QString& description)
{
    QString comment = "/**\n" + commentLine(name + " Macro");
    if (!description.isEmpty())
        comment += commentLine(description);
    comment += " */\n";

    const ComPtr module = m_module;
    // The skeleton's edits are counted as well, but they lie below every later mark, so undoing
    // steps does not remove the function.
    const QScopedValueRollback ownEdit(m_inOwnEdit, true);
    m_insertionPoint = module->AppendFunction(name + "()", comment);
}

HRESULT KZybRecorder::InsertStatement(const QString& text)
{
    const QStringList lines = linesOf(text);
    if (lines.isEmpty())
        return S_FALSE;

    const QScopedValueRollback ownEdit(m_inOwnEdit, true);
    for (const QString& line : lines) {
        KTextCursor cursor(m_insertionPoint.block());
        // The block closes with each pass, so a statement of three lines is three undo steps.
        const EditBlock oneUndoStep(cursor);
        cursor.insertText(line + '\n');
    }
    return S_OK;
}

bool KZybRecorder::undoToMark(unsigned key)
{
    const auto mark = m_stepMarks.find(key);
    if (mark == m_stepMarks.end())
        return false;
    RemoveStep(m_editCount - mark->second);
    return true;
}

void KZybRecorder::RemoveStep(unsigned count)
{
    if (count == 0)
        return;
    m_editCount -= count;
    // Marks above the new count belong to steps that are being undone. One equal to it stays, and
    // undoing to it again removes nothing.
    std::erase_if(m_stepMarks, [this](const auto& mark) { return mark.second > m_editCount; });

    const ComPtr module = m_module;
    if (IKZybModuleWindow* const window = module->GetWindow())
        window->GetCursor()->setPosition(m_insertionPoint.block().position());
    // Without this, the changes made by Undo() would look like somebody else's and reset the
    // marks.
    const QScopedValueRollback ownEdit(m_inOwnEdit, true);
    for (; count > 0; --count)
        module->GetDocument()->Undo();
}
