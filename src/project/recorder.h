#pragma once

#include "project/module_code.h"

#include <zodar/recorder.h>

#include <map>

class KZybRecorder final : public IKJSRecorder, public IKCoreNotifyFilter
{
public:
    ~KZybRecorder() override { Stop(); }

    HRESULT StartMacro(IKJSProject* project, const char16_t* name, const char16_t* description) override;
    HRESULT Stop() override;
    HRESULT RecordContinuation(const char16_t* text) override;
    HRESULT RecordStep(const char16_t* text) override;
    HRESULT UndoLastStep() override;
    HRESULT UndoSteps(unsigned count) override;
    HRESULT Reset() override;
    HRESULT CountEdit() override;

    bool OnNotify(zutNotify* notify) override;

private:
    void InsertSkeleton(const QString& name, const QString& description);
    HRESULT InsertStatement(const QString& text);
    void SetStepMark(unsigned key) { m_stepMarks[key] = m_editCount; }
    // Takes back what was recorded since the mark was set. False when there is no such mark.
    bool undoToMark(unsigned key);
    void RemoveStep(unsigned count);

    ComPtr<KZybModuleCode> m_module; // null while no macro is open
    // Statements go in front of its line. Unlike a line's handle, a cursor survives the line's removal.
    KTextCursor m_insertionPoint;
    bool m_continuation = false;
    unsigned m_step = 0; // the next key of the ring of step marks
    unsigned m_editCount = 0;
    bool m_inOwnEdit = false;
    // What m_editCount was when each step of the ring, and the latest statement, began.
    std::map<unsigned, unsigned> m_stepMarks;
};
