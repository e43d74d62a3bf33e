#pragma once

#include "control.h"

// A form as it is stored, or the copy of it that is loaded. Macros change the copy, so a form that is loaded
// again starts afresh.
class KForm : public KControl, public IKZybForm
{
public:
    enum class Role { Stored, Loaded };

    KForm(Role role, QString name) : KControl(ControlKind::Dialog, std::move(name)), m_role(role) {}

    HRESULT QueryInterface(const IID& iid, void** object) override;
    using KControl::AddRef;
    using KControl::Release;

    bool FireNotify(zutNotify* notify) override;
    int Rename(QString name) override;

    // IKZybForm
    IUnknown* GetControlObject() override { return static_cast<IKZybControlObject*>(&loaded()); }
    void Unload() override;
    HRESULT Show(int modal, int modalIsDefault) override;
    int Query() override { return number(ControlMember::Visible) ? 0 : kNotShown; }
    int QueryWith(int) override { return kNoWindow; }
    void Read(const TiXmlElement* element) override;
    void Write(TiXmlElement* parent) override;

private:
    KForm& loaded();

    const Role m_role;
    ComPtr<KForm> m_loaded;
    bool m_hasReadForm = false;
    std::list<TiXmlElement> m_foreignElements; // those that stood beside the form's
};
