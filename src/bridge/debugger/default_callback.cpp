/*
 * Shows the user what became of an evaluation. OnResponse sorts a reply into a plain result or a
 * thrown exception, and OnError takes the errors of the protocol itself. Results go to the IDE as
 * text, while exceptions and errors go to the root's ShowAt as a name and a message.
 */
#include "bridge/debugger/inspector_json.h"

#include <zodar/debugger.h>
#include <zodar/ide.h>

namespace {

// The error codes of JSON-RPC 2.0.
QString errorName(int code)
{
    static constexpr std::pair<int, const char*> kNames[] = {
        {-32700, "ParseError"},    {-32600, "InvalidRequest"}, {-32601, "MethodNotFound"},
        {-32602, "InvalidParams"}, {-32603, "InternalError"},  {-32000, "ServerError"},
    };
    for (const auto& [known, name] : kNames) {
        if (known == code)
            return name;
    }
    return "UnknownError";
}

QString memberText(const Json::Value& object, const char* name)
{
    return JsonToDisplayText(JsonMember(object, name));
}

void showAt(IKJSIDE* ide, const QString& first, const QString& second)
{
    // An IDE object that does not offer IZYB shows nothing.
    if (const ComPtr<IZYB> root = Query<IZYB>(ide))
        root->ShowAt(Utf16(first), Utf16(second));
}

} // namespace

// Out of line, so that an editor's own callbacks find them in the library.
KDefaultCallback::KDefaultCallback(IKJSIDE* ide) : m_ide(ide) {}
KDefaultCallback::KDefaultCallback(const KDefaultCallback& other) = default;
KDefaultCallback& KDefaultCallback::operator=(const KDefaultCallback& other) = default;
KDefaultCallback::~KDefaultCallback() = default;

void KDefaultCallback::OnResponse(const char16_t* json)
{
    const Json::Value reply = ParseJson(json);
    // The outer "result" is the protocol's envelope and the inner one the value of the expression.
    // These references point into `reply`, which has to stay alive while they are used.
    const Json::Value& evaluation = JsonMember(reply, "result");
    const Json::Value& result = JsonMember(evaluation, "result");
    const Json::Value& details = JsonMember(evaluation, "exceptionDetails");
    if (!result.isObject())
        return;

    // A thrown expression has a "result" object as well, so only "exceptionDetails" tells the two
    // cases apart.
    if (!details.isObject())
        _OnResponseResult(result);
    else if (const Json::Value& exception = JsonMember(details, "exception"); exception.isObject())
        _OnResponseException(exception);
}

void KDefaultCallback::OnError(const char16_t* json)
{
    const Json::Value reply = ParseJson(json);
    const Json::Value& error = JsonMember(reply, "error");
    // The code -32601 gives "MethodNotFound"; a missing code reads as 0 and gives "UnknownError".
    _OnError(errorName(JsonToInt(JsonMember(error, "code"))), memberText(error, "message"));
}

void KDefaultCallback::_OnResponseException(const Json::Value& exception)
{
    showAt(m_ide, memberText(exception, "className"), memberText(exception, "description"));
}

void KDefaultCallback::_OnResponseResult(const Json::Value& result)
{
    // An object that the inspector sends without a "value" arrives as an empty text.
    if (m_ide)
        m_ide->Notify281(MakeBstr(memberText(result, "value")).get());
}

void KDefaultCallback::_OnError(const QString& name, const QString& message)
{
    showAt(m_ide, name, message);
}
