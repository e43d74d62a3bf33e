/*
 * Gives scripts the members of the application and of its documents. The two functions at the end
 * each hand out a member table with the functions that read, write or call those members. These
 * receive a member's number and the object as a bare pointer, ask the object for its scriptable
 * interface, and return an error code when it has none. Reading ActiveDocument can also return the
 * document's type, which leads from the first table to the second.
 */
#include "application_object.h"

#include <zodar/host_api.h>
#include <zodar/host_application.h>
#include <zodar/member_table.h>

#include <QCoreApplication>

namespace {

// The tables below give these numbers out and the handlers get them back as `memberId`; Name
// serves both types.
enum class Member { Name, ProcessId, Caption, ActiveDocument, Echo, Quit };

// `object` must have been an IUnknown pointer when it became void*: with another base the cast
// could give a wrong address. The result is null when the object lacks the interface.
template <class Interface>
ComPtr<Interface> objectAs(void* object)
{
    return Query<Interface>(static_cast<IUnknown*>(object));
}

const char16_t* codeOf(IKCoreObject* application)
{
    // Without an application the code is taken as 0, so that nothing is read through null.
    switch (application ? application->GetTypeCode() : 0) {
    case ApplicationType::Spreadsheet:
        return u"ulx";
    case ApplicationType::WordProcessor:
        return u"qel";
    case ApplicationType::Presentation:
        return u"qvu";
    case ApplicationType::PdfEditor:
        return u"pdf";
    }
    return u"";
}

void storeDocument(IKScriptableDocument* document, KJSVariant& result, JSApiObject* type)
{
    // A missing document becomes null to the script, with `type` left as it was.
    if (!document)
        return result.SetInt(0, VT_NULL);
    result.SetObject(Query<IUnknown>(document).get());
    if (type)
        *type = {GetDocumentProperties, HostType::Document};
}

HRESULT getOfApplication(bool, const JSContextEnv&, int memberId, void* object, KJSVariant& result,
                         JSApiObject* type, KJSVariant&)
{
    const ComPtr application = objectAs<IKScriptableApplication>(object);
    if (!application)
        return ScriptError::NullCoreObject;

    switch (static_cast<Member>(memberId)) {
    case Member::Name:
        result = codeOf(Query<IKCoreObject>(application.get()).get());
        return S_OK;
    case Member::ProcessId:
        // Qt gives the number as 64 bits, while the table declares VT_I4.
        result.SetI4(static_cast<std::int32_t>(QCoreApplication::applicationPid()));
        return S_OK;
    case Member::Caption:
        result.SetString(application->GetCaption());
        return S_OK;
    case Member::ActiveDocument:
        storeDocument(application->GetActiveDocument(), result, type);
        return S_OK;
    default:
        return ScriptError::NotSupported;
    }
}

HRESULT setOfApplication(const JSContextEnv&, int memberId, void* object, KJSVariant& value, KJSVariant&)
{
    const ComPtr application = objectAs<IKScriptableApplication>(object);
    if (!application)
        return ScriptError::NullCoreObject;
    // Checked before the value, so writing ProcessId gives ReadOnly whatever is assigned.
    if (static_cast<Member>(memberId) != Member::Caption)
        return ScriptError::ReadOnly;
    // The caption stays as it was unless the value can become text.
    if (!value.CanCoerceTo(VT_BSTR))
        return DISP_E_TYPEMISMATCH;
    application->SetCaption(value.ToQString());
    return S_OK;
}

HRESULT callOfApplication(bool, const JSContextEnv&, int memberId, void* object, JSApiArguments& arguments,
                          KJSVariant& result, JSApiObject*, KJSVariant&)
{
    const ComPtr application = objectAs<IKScriptableApplication>(object);
    if (!application)
        return ScriptError::NullCoreObject;

    switch (static_cast<Member>(memberId)) {
    case Member::Echo:
        // A call from another process has passed no argument check.
        if (arguments.count != 1)
            return E_INVALIDARG;
        result = application->Echo(arguments[0]);
        return S_OK;
    case Member::Quit:
        // `result` is left alone, as the table declares VT_EMPTY.
        application->Quit();
        return S_OK;
    default:
        return ScriptError::NotSupported;
    }
}

HRESULT getOfDocument(bool, const JSContextEnv&, int memberId, void* object, KJSVariant& result, JSApiObject*,
                      KJSVariant&)
{
    const ComPtr document = objectAs<IKScriptableDocument>(object);
    if (!document)
        return ScriptError::NullCoreObject;
    if (static_cast<Member>(memberId) != Member::Name)
        return ScriptError::NotSupported;
    result.SetString(document->GetName());
    return S_OK;
}

} // namespace

void GetApplicationProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                              JSApiMethod& method, IJSPropertyList* members)
{
    // Each row needs its case in the handlers above: a readable member without one would be listed
    // but answer NotSupported.
    static const MemberRow kMembers[] = {
        {u"Name", MemberKind::ReadOnly, Member::Name, VT_BSTR},
        {u"ProcessId", MemberKind::ReadOnly, Member::ProcessId, VT_I4},
        {u"Caption", MemberKind::ReadWrite, Member::Caption, VT_BSTR},
        {u"ActiveDocument", MemberKind::ReadOnly, Member::ActiveDocument, {{VT_UNKNOWN, HostType::Document}}},
        {u"Echo", MemberKind::Method, Member::Echo, VT_VARIANT, {{VT_VARIANT, u"value"}}},
        {u"Quit", MemberKind::Method, Member::Quit, VT_EMPTY},
    };
    getter = getOfApplication;
    setter = setOfApplication;
    method = callOfApplication;
    DeclareMembers(members, kMembers);
}

void GetDocumentProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                           JSApiMethod& method, IJSPropertyList* members)
{
    static const MemberRow kMembers[] = {{u"Name", MemberKind::ReadOnly, Member::Name, VT_BSTR}};
    getter = getOfDocument;
    // The one member is read-only, so there is nothing to write or call.
    setter = nullptr;
    method = nullptr;
    DeclareMembers(members, kMembers);
}
