#pragma once

#include <zodar/ide.h>

class KJSIDE;

// The root's second face. It is a part of the root, and shares its identity and its count.
class KZybHostInterface final : public IZYB
{
public:
    explicit KZybHostInterface(KJSIDE& ide) : m_ide(ide) {}

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    bool ExecuteCommand(const HostCommand* command) override;
    bool Notify281(BSTR text) override;
    bool ShowAt(const char16_t* first, const char16_t* second) override;
    IZYBApiService* GetApiService() override;
    bool Notify292() override;
    bool Notify293() override;
    bool IsExecutionDisabled() override;

    bool IsPaused() const { return m_paused; }

private:
    void onPaused(const char16_t* event);
    void onResumed();

    KJSIDE& m_ide;
    bool m_paused = false;
};
