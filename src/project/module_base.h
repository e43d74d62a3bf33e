#pragma once

#include "project/module_name.h"
#include "project/module_window.h"

#include <suite/xml.h>

// A module's element in the project document.
struct IKStoredModule
{
    // Appends the element.
    virtual void SaveXml(TiXmlElement& parent) = 0;
    // Fills a new module, whose name and id the caller has read. False: the element cannot be used.
    virtual bool LoadXml(const TiXmlElement& element) = 0;

protected:
    ~IKStoredModule() = default;
};

// What code modules and dialog modules share.
template <class Interface>
class KZybModuleBase : public KCoreObject<Interface>, public IKStoredModule
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<Interface, IKJSModuleBase, IKCoreObject>(this, iid, object);
    }

    IKJSIDE* GetIDE() override { return IdeOf(*this); }
    const char16_t* GetName() override { return Utf16(m_name); }
    int GetId() override { return m_id; }
    IKJSProject* GetProject() override { return this->HasParent() ? m_project : nullptr; }
    bool IsChanged() override { return m_changed; }
    IKZybModuleWindows* GetWindows() override { return m_windows.get(); }
    IKZybModuleWindow* GetWindow() override { return CurrentItem(*m_windows); }

    HRESULT Activate() override
    {
        const ComPtr self(this);
        const bool wasActive = ActiveModuleOf(GetIDE()) == this;
        this->ActivateInScope();
        if (!wasActive)
            NotifyIde(*this, NotifyId::ActiveModuleChanged);
        return S_OK;
    }

    HRESULT Delete() override
    {
        const ComPtr self(this);
        this->SetModified(true);
        return this->Close();
    }

    HRESULT SetChanged(bool changed) override
    {
        m_changed = changed;
        if (!changed)
            return S_OK;

        // The project first, so that whoever hears of the change finds nothing stale.
        const ComPtr self(this);
        if (IKJSProject* const project = GetProject())
            project->OnCodeChanged();
        NotifyIde(*this, NotifyId::ModuleChanged);
        return S_OK;
    }

    HRESULT SetModified(bool modified) override
    {
        if (IKJSProject* const project = GetProject())
            project->SetModified(modified);
        return S_OK;
    }

    // Each edit asks for the project twice, so it is found once per parent.
    void SetParent(IKCoreObject* parent) override
    {
        m_project = Query<IKJSProject>(parent).get();
        KCoreObject<Interface>::SetParent(parent);
    }

    bool IsNameAvailable(const char16_t* name) override
    {
        const QString trimmed = TrimmedName(name).toString();
        IKJSProject* const project = GetProject();
        return project && CheckName(trimmed) && !project->GetModules()->FindByName(Utf16(trimmed));
    }

protected:
    // Joins the project's tree, not yet its collection, and makes the first window.
    void Init(IKJSProject* project, const QString& name, int id)
    {
        m_name = name;
        m_id = id;
        m_project = project;
        KCoreObject<Interface>::Init(project);
        InitChild(*m_windows, *this);
        m_windows->CreateWindow(false);
    }

    void rename(const QString& name)
    {
        m_name = name;
        NotifyIde(*this, NotifyId::ModuleRenamed);
    }

    // The beginning of the module's element: its kind and the module's name.
    TiXmlElement& appendElement(TiXmlElement& parent, const char* kind)
    {
        TiXmlElement& element = vrx::xml::AppendElement(parent, kind);
        vrx::xml::SetAttribute(element, "name", m_name);
        return element;
    }

private:
    int m_id = -1;
    bool m_changed = false;
    IKJSProject* m_project = nullptr; // the parent, which its children keep alive
    QString m_name;
    const ComPtr<KZybModuleWindows> m_windows = nubo::KComObject<KZybModuleWindows>::Create();
};
