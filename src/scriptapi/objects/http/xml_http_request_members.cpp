// XMLHttpRequest as scripts see it.

#include "scriptapi/objects/http/xml_http_request.h"
#include "scriptapi/objects/method_call.h"

#include <suite/com_object.h>
#include <zodar/api_service.h>
#include <zodar/ide.h>
#include <zodar/member_table.h>

namespace {

enum class Member {
    Abort,
    GetAllResponseHeaders,
    GetResponseHeader,
    Open,
    Send,
    SetRequestHeader,
    ReadyState,
    Response,
    ResponseText,
    ResponseType,
    Status,
    StatusText,
    ResponseURL,
};

constexpr MemberKind kMethod = MemberKind::Method;
constexpr ParamOption kOptional = ParamOption::Optional;

const MemberRow kMembers[] = {
    {u"abort", kMethod, Member::Abort, VT_EMPTY},
    {u"getAllResponseHeaders", kMethod, Member::GetAllResponseHeaders, VT_BSTR},
    {u"getResponseHeader", kMethod, Member::GetResponseHeader, VT_BSTR, {{VT_BSTR, u"headerName"}}},
    {u"open",
     kMethod,
     Member::Open,
     VT_EMPTY,
     {{VT_BSTR, u"method"},
      {VT_BSTR, u"url"},
      {VT_BOOL, u"async", kOptional},
      {VT_BSTR, u"user", kOptional},
      {VT_BSTR, u"password", kOptional}}},
    {u"send", kMethod, Member::Send, VT_EMPTY, {{VT_BSTR, u"body", kOptional}}},
    {u"setRequestHeader",
     kMethod,
     Member::SetRequestHeader,
     VT_EMPTY,
     {{VT_BSTR, u"header"}, {VT_BSTR, u"value"}}},
    {u"readyState", MemberKind::ReadOnly, Member::ReadyState, VT_I4},
    {u"response", MemberKind::ReadOnly, Member::Response, VT_UNKNOWN},
    {u"responseText", MemberKind::ReadOnly, Member::ResponseText, VT_BSTR},
    {u"responseType", MemberKind::ReadWrite, Member::ResponseType, VT_EMPTY, {{VT_BSTR, u"RHS"}}},
    {u"status", MemberKind::ReadOnly, Member::Status, VT_I4},
    {u"statusText", MemberKind::ReadOnly, Member::StatusText, VT_BSTR},
    {u"responseURL", MemberKind::ReadOnly, Member::ResponseURL, VT_BSTR},
};

void getResponse(IKXMLHttpRequest& request, KJSVariant& result)
{
    const QString type = request.get_responseType();
    if (type.isEmpty() || type == "text")
        result.SetString(request.get_responseText());
    else if (type == "arraybuffer")
        result.SetObject(request.get_response());
    else
        result.SetInt(0, VT_NULL);
}

} // namespace

HRESULT KXMLHttpRequest::CreateInstance(JSApiCall* call)
{
    const ComPtr<KXMLHttpRequest> request = nubo::KComObject<KXMLHttpRequest>::Create();
    request->SetHost(Query<IKJSIDE>(call->ide).get());
    call->result.SetObject(static_cast<IKXMLHttpRequest*>(request.get()));
    call->resultType = {GetProperties, ScriptType::XMLHttpRequest};
    return S_OK;
}

void KXMLHttpRequest::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                    JSApiMethod& method, IJSPropertyList* members)
{
    getter = GetInMainThread;
    setter = SetInMainThread;
    method = ExecuteInMainThread;
    DeclareMembers(members, kMembers);
}

HRESULT KXMLHttpRequest::GetInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                         KJSVariant& result, JSApiObject*, KJSVariant&)
{
    IKXMLHttpRequest& request = ObjectAs<IKXMLHttpRequest>(object);
    switch (Member(memberId)) {
    case Member::ReadyState:
        result.SetUInt(static_cast<std::uint32_t>(request.get_readyState()), VT_UI4);
        break;
    case Member::Response:
        getResponse(request, result);
        break;
    case Member::ResponseText:
        result.SetString(request.get_responseText());
        break;
    case Member::ResponseType:
        result.SetString(request.get_responseType());
        break;
    case Member::Status:
        result.SetUInt(request.get_status(), VT_UI4);
        break;
    case Member::StatusText:
        result = request.get_statusText();
        break;
    case Member::ResponseURL:
        result.SetString(request.get_responseURL());
        break;
    default:
        break;
    }
    return S_OK;
}

HRESULT KXMLHttpRequest::SetInMainThread(const JSContextEnv&, int memberId, void* object, KJSVariant& value,
                                         KJSVariant&)
{
    if (Member(memberId) != Member::ResponseType)
        return S_OK;
    return ObjectAs<IKXMLHttpRequest>(object).put_responseType(value.ToStringView());
}

HRESULT KXMLHttpRequest::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                             JSApiArguments& arguments, KJSVariant& result,
                                             JSApiObject* resultType, KJSVariant& error)
{
    const KMethodCall call{arguments, result, resultType, error};
    IKXMLHttpRequest& request = ObjectAs<IKXMLHttpRequest>(object);
    switch (Member(memberId)) {
    case Member::Abort:
        return request.abort();
    case Member::GetAllResponseHeaders:
        return call.returnText(request.getAllResponseHeaders());
    case Member::GetResponseHeader:
        if (const std::optional<QString> value = request.getResponseHeader(call.text(0)))
            return call.returnText(*value);
        result.SetInt(0, VT_NULL);
        return S_OK;
    case Member::Open:
        return request.open(call.text(0), call.text(1), !call.has(2) || arguments[2].ToBool(), call.text(3),
                            call.text(4));
    case Member::Send:
        return request.send(call.text(0));
    case Member::SetRequestHeader:
        return request.setRequestHeader(call.text(0), call.text(1));
    default:
        return S_OK;
    }
}
