#pragma once

#include "project/module_base.h"

#include <zodar/controls.h>

// Owns a form of the controls library. Without that library it has no form: it keeps the stored elements as
// they are, and whatever needs the form fails.
class KZybModuleDialog : public KZybModuleBase<IKJSModuleDialog>
{
public:
    static constexpr char kElement[] = "dlgmodule";

    void Init(IKJSProject* project, const QString& name, int id);

    // IKJSModuleBase
    HRESULT SetName(const char16_t* name) override;
    ModuleType GetType() override { return ModuleType::Dialog; }
    HRESULT SetModified(bool modified) override;

    // IKJSModuleDialog
    IKZybControlObject* GetFormData() override { return m_formData.get(); }
    IKZybFormObject* GetFormObject() override { return m_formObject.get(); }
    HRESULT GetControlsApi(IKZybControlsApi** api) override;
    HRESULT ReleaseForm() override;
    HRESULT ShowForm() override;
    HRESULT ShowFormWith(int first, int second) override;
    HRESULT NotifyControl() override;
    HRESULT NotifyControlValue(int value) override;
    bool IsFormBusy() override { return m_control && m_control->GetFilter(kFormBusyFilter); }
    bool IsFormLoaded() override { return m_control && m_controlsApi; }
    IKZybControlsApi* GetControlsApiObject() override { return m_controlsApi.get(); }
    int QueryForm() override;
    int QueryFormWith(int value) override;

    // IKStoredModule
    void SaveXml(TiXmlElement& parent) override;
    bool LoadXml(const TiXmlElement& element) override;

    // The same for a module file, which has no id and no window.
    void ExportXml(TiXmlElement& parent);
    void ImportXml(const TiXmlElement& element);

private:
    ComPtr<IKZybForm> storedForm() const { return Query<IKZybForm>(m_formData.get()); }
    ComPtr<IKZybForm> loadedForm() const { return Query<IKZybForm>(m_control.get()); }
    bool loadForm();
    void writeForm(TiXmlElement& element);
    void readForm(const TiXmlElement& element);

    ComPtr<IKZybControlObject> m_formData;
    ComPtr<IKZybControlObject> m_control; // this and m_controlsApi: while the form is loaded
    std::unique_ptr<IKZybFormObject> m_formObject;
    ComPtr<IKZybControlsApi> m_controlsApi;
    std::vector<TiXmlElement> m_keptElements; // without a form
};
