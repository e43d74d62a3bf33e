#pragma once

#include "project/module_base.h"

// Without the controls library it has no form, and keeps the form's stored elements as they are.
class KZybModuleDialog : public KZybModuleBase<IKJSModuleDialog>
{
public:
    static constexpr char kElement[] = "dlgmodule";

    void Init(IKJSProject* project, const QString& name, int id);

    // IKJSModuleBase
    HRESULT SetName(const char16_t* name) override;
    ModuleType GetType() override { return ModuleType::Dialog; }

    // IKJSModuleDialog
    IKZybControlObject* GetFormData() override { return nullptr; }
    IKZybFormObject* GetFormObject() override { return nullptr; }
    HRESULT GetControlsApi(IKZybControlsApi**) override { return E_FAIL; }
    HRESULT ReleaseForm() override { return S_OK; }
    HRESULT ShowForm() override { return E_FAIL; }
    HRESULT ShowFormWith(int, int) override { return E_FAIL; }
    HRESULT NotifyControl() override { return E_FAIL; }
    HRESULT NotifyControlValue(int) override { return S_OK; }
    bool IsFormBusy() override { return false; }
    bool IsFormLoaded() override { return false; }
    IKZybControlsApi* GetControlsApiObject() override { return nullptr; }
    int QueryForm() override { return 1; }
    int QueryFormWith(int) override { return 3; }

    // IKStoredModule
    void SaveXml(TiXmlElement& parent) override;
    bool LoadXml(const TiXmlElement& element) override;

    // The same for a module file, which has no id and no window.
    void ExportXml(TiXmlElement& parent);
    void ImportXml(const TiXmlElement& element);

private:
    void writeForm(TiXmlElement& element);
    void readForm(const TiXmlElement& element);

    std::vector<TiXmlElement> m_storedForm;
};
