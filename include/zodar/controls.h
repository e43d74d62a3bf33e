#pragma once

// What the library asks of the controls library, "zybcontrol" in the frameworks folder. A control has two
// sides: the control object is its place in a form or a document, and an IKZybControl attached to it is what
// scripts hold. Objects that operations return are lent; an out-parameter delivers an owned reference.

#include <zodar/control_members.h>
#include <zodar/notify.h>

#include <QString>

class TiXmlElement;
struct IKJSModuleDialog;
struct IKZybControl;

// What a form hears from its module. On a code document the same numbers mean something else.
namespace FormNotifyId {
inline constexpr NotifyId Signalled{341};
inline constexpr NotifyId SignalledWith{342}; // in a zutNotfiyArg1<int>; 1: the macros were reset
inline constexpr NotifyId Imported{345};
} // namespace FormNotifyId

// A loaded form whose control object has a filter under this key is busy, and is not unloaded.
inline constexpr int kFormBusyFilter = 3;

// A form, or a control in a form or in a host document.
struct IKZybControlObject : IKCoreObject
{
    static constexpr IID kIid{"1F44F46E-8ECF-466F-9DE6-CD8FE7451843"};

    virtual ControlKind GetKind() = 0;
    virtual QString GetName() = 0;
    // 0 when the name is accepted.
    virtual int Rename(QString name) = 0;
    // The controls that lie directly in this one; null past the last.
    virtual IKZybControlObject* GetControl(int index) = 0;

protected:
    ~IKZybControlObject() override = default;
};

// Offered by a module's form data, which is the form as it is stored, and by the loaded form.
struct IKZybForm : IUnknown
{
    static constexpr IID kIid{"54F0A4E4-CA8E-43FE-AF25-94DA7D1FD95D"};

    // What the two queries answer for a form that is not shown, and for one that has no window.
    static constexpr int kNotShown = 1;
    static constexpr int kNoWindow = 3;

    // The loaded form, an IKZybControlObject: the same one until Unload().
    virtual IUnknown* GetControlObject() = 0;
    virtual void Unload() = 0;
    virtual HRESULT Show(int modal, int modalIsDefault) = 0;
    virtual int Query() = 0;
    virtual int QueryWith(int value) = 0;
    // Reads one of the elements that Write() appended.
    virtual void Read(const TiXmlElement* element) = 0;
    virtual void Write(TiXmlElement* parent) = 0;
};

// What an editor designs a form with. The dialog module owns it.
struct IKZybFormObject
{
    virtual ~IKZybFormObject() = default;
    // The stored form, to be changed as a script changes the loaded one.
    virtual ComPtr<IKZybControl> EditForm() = 0;
};

// The properties of the kinds that are a text or a number. A boolean is 0 or 1, and a colour is not negative.
struct IKZybProperties : IUnknown
{
    virtual QString GetText(ControlMember property) = 0;
    virtual HRESULT SetText(ControlMember property, QString text) = 0;
    virtual std::int64_t GetNumber(ControlMember property) = 0;
    virtual HRESULT SetNumber(ControlMember property, std::int64_t number) = 0;
};

// Has the properties for which IsFontMember() holds.
struct IKZybFont : IKZybProperties
{
    static constexpr IID kIid{"2A59CBF7-24E4-40CE-A60B-15DC5EEBAD40"};
};

struct IKZybControls
{
    // At any depth; null when no control has the name.
    virtual IKZybControl* Find(const char16_t* name) = 0;

protected:
    ~IKZybControls() = default;
};

// A control as scripts hold it. It stays usable when its form is gone.
struct IKZybControl : IKZybProperties
{
    static constexpr IID kIid{"E91021D5-BF72-42B4-AE56-4C19D8CA29FA"};

    // The index of AddItem, and the positions of ZOrder.
    static constexpr int kAtEnd = -1;
    static constexpr int kToFront = 0;
    static constexpr int kToBack = 1;

    virtual ControlKind GetKind() = 0;
    // From now on it stands for this control, which is of its kind.
    virtual HRESULT Attach(IKZybControlObject* control) = 0;
    virtual QString GetName() = 0;
    virtual IKZybFont* GetFont() = 0;
    virtual HRESULT Move(int left, int top, int width, int height) = 0;
    virtual HRESULT AddItem(QString text, int index) = 0;
    virtual HRESULT RemoveItem(int index) = 0;
    virtual HRESULT Clear() = 0;
    virtual HRESULT DropDown() = 0;
    virtual HRESULT SetFocus() = 0;
    virtual HRESULT GetListCell(int row, int column, KJSVariant& result) = 0;
    virtual HRESULT SetListCell(int row, int column, const QString& text) = 0;
    virtual HRESULT ZOrder(int position) = 0;
    virtual HRESULT SetSelected(int row, bool selected) = 0;
    virtual bool GetSelected(int row) = 0;
    virtual void GetValue(KJSVariant& result) = 0;
    virtual HRESULT SetValue(const KJSVariant& value) = 0;

    // The rest is for forms. GetControls may answer null.
    virtual IKZybControls* GetControls() = 0;
    virtual void Show(bool modal, bool modalIsDefault) = 0;
    virtual void Hide() = 0;
    virtual void Close() = 0;
    virtual int GetStartUpPosition() = 0;
    virtual HRESULT SetStartUpPosition(int position) = 0;
};

// What CreateCtrlApi makes.
struct IKZybControlsApi : IKZybControl
{
    static constexpr IID kIid{"6FEDA297-6CC2-4CB9-9157-78DEC1DEA02F"};
};

// The controls in a form or a container as members of it. Their ids start at kFirstExtensionMember, and hold
// for this object only.
struct IKZybControlEx : IUnknown
{
    static constexpr IID kIid{"E05C6A06-C8F7-485A-BDDC-3B8DA5D13EC6"};

    virtual void DeclareMembers(IJSPropertyList* list) = 0;
    virtual HRESULT GetMember(const char16_t* name, KJSVariant* value) = 0;
    // It may leave the result's type for IZYBApiService::WrapObject to find.
    virtual HRESULT InvokeMember(int id, JSApiArguments* arguments, KJSVariant& result,
                                 JSApiObject* resultType, KJSVariant& error) = 0;
};

// The entry points of the controls library.
extern "C" {
// An empty form for a new module. The caller deletes `*formObject`.
ZODAR_API HRESULT CreateFormData(IKJSModuleDialog* module, IKZybControlObject** formData,
                                 IKZybFormObject** formObject);
// A control for a host to put into its document.
ZODAR_API HRESULT CreateDocumentControl(ControlKind kind, const char16_t* name, IKZybControlObject** control);
ZODAR_API HRESULT CreateCtrlApi(ControlKind kind, IKZybControl** api);
ZODAR_API HRESULT PropertyId2UIString(int id, BSTR* name);
}
