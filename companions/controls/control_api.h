#pragma once

#include "control.h"

#include <QHash>

// The properties of a control as scripts reach them, through the control itself or through its font.
template <class Interface>
class KPropertiesApi : public Interface
{
public:
    explicit KPropertiesApi(ComPtr<KControl> control) : m_control(std::move(control)) {}

    QString GetText(ControlMember property) override { return m_control->text(property); }
    HRESULT SetText(ControlMember property, QString text) override
    {
        return m_control->setText(property, text) ? S_OK : E_INVALIDARG;
    }
    std::int64_t GetNumber(ControlMember property) override { return m_control->number(property); }
    HRESULT SetNumber(ControlMember property, std::int64_t number) override
    {
        return m_control->setNumber(property, number) ? S_OK : E_INVALIDARG;
    }

protected:
    ComPtr<KControl> m_control;
};

// The script side of a control of any kind. Until it is attached, it has a blank control of its own.
class KControlApi : public KPropertiesApi<IKZybControlsApi>, public IKZybControlEx, private IKZybControls
{
public:
    explicit KControlApi(ComPtr<KControl> control);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override = 0;
    std::uint32_t Release() override = 0;

    // IKZybControl
    ControlKind GetKind() override { return m_control->GetKind(); }
    HRESULT Attach(IKZybControlObject* control) override;
    QString GetName() override { return m_control->GetName(); }
    IKZybFont* GetFont() override;
    HRESULT Move(int left, int top, int width, int height) override;
    HRESULT AddItem(QString text, int index) override;
    HRESULT RemoveItem(int index) override;
    HRESULT Clear() override;
    HRESULT DropDown() override;
    HRESULT SetFocus() override;
    HRESULT GetListCell(int row, int column, KJSVariant& result) override;
    HRESULT SetListCell(int row, int column, const QString& text) override;
    HRESULT ZOrder(int position) override;
    HRESULT SetSelected(int row, bool selected) override;
    bool GetSelected(int row) override;
    void GetValue(KJSVariant& result) override { result = m_control->value(); }
    HRESULT SetValue(const KJSVariant& value) override;
    IKZybControls* GetControls() override { return this; }
    void Show(bool modal, bool modalIsDefault) override;
    void Hide() override;
    void Close() override { Hide(); }
    int GetStartUpPosition() override;
    HRESULT SetStartUpPosition(int position) override;

    // IKZybControlEx
    void DeclareMembers(IJSPropertyList* list) override;
    HRESULT GetMember(const char16_t* name, KJSVariant* value) override;
    HRESULT InvokeMember(int id, JSApiArguments* arguments, KJSVariant& result, JSApiObject* resultType,
                         KJSVariant& error) override;

private:
    // IKZybControls
    IKZybControl* Find(const char16_t* name) override;

    void collectMembers();
    ItemList& items() { return m_control->data().items; }
    bool hasCell(int row, int column);

    ComPtr<IKZybFont> m_font;
    // The controls in it at any depth. A place stays the same, whatever ZOrder() does: it gives the member
    // id.
    std::vector<ComPtr<KControlApi>> m_members;
    QHash<QString, KControlApi*> m_membersByName;
};
