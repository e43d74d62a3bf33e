#pragma once

#include <zodar/execution.h>

#include <map>

class KZYBExecTool final : public IZYBExecTool
{
public:
    explicit KZYBExecTool(IKCoreObject& owner) : m_owner(owner) {}

    HRESULT Begin(IKJSProject* project) override;
    HRESULT End(IKJSProject* project) override;
    bool IsRunning() override { return m_runDepth != 0; }
    int BeginBatch() override { return ++m_batchDepth; }
    int EndBatch() override;
    bool IsInBatch() override { return m_batchDepth != 0; }
    HRESULT BeginOnce(IKJSProject* project) override;

    // Ends the runs that wait for the end of a batch.
    void EndPending();

private:
    int m_runDepth = 0;
    int m_batchDepth = 0;
    // Held: a project may be closed before its batch ends.
    std::map<IKJSProject*, ComPtr<IKJSProject>> m_pending;
    IKCoreObject& m_owner;
};
