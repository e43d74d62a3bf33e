#include "scriptapi/objects/http/xml_http_request.h"

#include "scriptapi/objects/http/http_status.h"

#include <suite/com_object.h>
#include <zodar/ide.h>
#include <zodar/project.h>

#include <QEventLoop>

namespace {

constexpr std::pair<QStringView, NetworkMethod> kMethods[] = {
    {u"HEAD", NetworkMethod::Head}, {u"GET", NetworkMethod::Get},       {u"PUT", NetworkMethod::Put},
    {u"POST", NetworkMethod::Post}, {u"DELETE", NetworkMethod::Delete},
};

// The reply errors that come with an answer of the server's: 4xx and 5xx.
constexpr int kHttpLevelErrors[] = {201, 202, 203, 204, 205, 299, 302, 401, 402, 403, 499};

// What HTTP's statuses may be; any other is no answer.
enum Statuses { kFirstStatus = 100, kLastStatus = 599 };

// The client frames the body that it is given, so a script cannot give it a second framing.
constexpr QStringView kFramingHeaders[] = {u"Content-Length", u"Transfer-Encoding"};

NetworkMethod methodCode(QStringView method)
{
    for (const auto& [name, code] : kMethods) {
        if (name == method)
            return code;
    }
    return NetworkMethod::Other;
}

} // namespace

KXMLHttpRequest::Transfer::~Transfer()
{
    if (wait)
        wait->quit();
}

HRESULT KXMLHttpRequest::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IKXMLHttpRequest, IKJSDispatchHolder>(this, iid, object);
}

HRESULT KXMLHttpRequest::open(QStringView method, QStringView url, bool async, QStringView user,
                              QStringView password)
{
    if (!IsHttpToken(method))
        return E_INVALIDARG;

    const ComPtr<KXMLHttpRequest> self(this);
    ++m_openCount;
    // What was sent goes on its way, but nobody hears the reply.
    m_transfers.clear();
    holdWhilePending();

    m_method = method.toString().toUpper();
    m_async = async;
    m_errorFlag = false;
    m_sendFlag = false;
    m_status = 0;
    m_responseURL.clear();
    m_responseBuffer.reset();
    m_responseHeaders.clear();
    m_requestHeaders.clear();

    m_url = QUrl(url.toString(), QUrl::TolerantMode);
    // Any change would make a bad URL forget its fault, and name another place.
    if (m_url.isValid()) {
        if (!user.isNull())
            m_url.setUserName(user.toString(), QUrl::DecodedMode);
        if (!password.isNull())
            m_url.setPassword(password.toString(), QUrl::DecodedMode);
        m_url.setFragment({});
    }
    enterState(ReadyState::Opened);
    return S_OK;
}

HRESULT KXMLHttpRequest::setRequestHeader(QStringView name, QStringView value)
{
    if (m_readyState != ReadyState::Opened)
        return E_FAIL;
    const auto isFraming = [name](QStringView framing) {
        return framing.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (!IsHttpToken(name) || !IsHttpHeaderValue(value) || std::ranges::any_of(kFramingHeaders, isFraming))
        return E_INVALIDARG;
    m_requestHeaders.combine(name, value);
    return S_OK;
}

HRESULT KXMLHttpRequest::send(QStringView body)
{
    if (m_readyState != ReadyState::Opened)
        return E_FAIL;

    const ComPtr<KXMLHttpRequest> self(this);
    const unsigned opened = m_openCount;
    m_errorFlag = false;
    m_sendFlag = true;
    FireEvent(u"onloadstart");
    if (m_sendFlag && opened == m_openCount)
        SendRequest(body.toUtf8());
    return S_OK;
}

HRESULT KXMLHttpRequest::abort()
{
    const ComPtr<KXMLHttpRequest> self(this);
    cancelTransfers();
    holdWhilePending();
    m_responseBuffer.reset();
    m_errorFlag = true;

    const bool underWay = m_readyState == ReadyState::HeadersReceived || m_readyState == ReadyState::Loading
                          || (m_readyState == ReadyState::Opened && m_sendFlag);
    if (underWay) {
        m_readyState = ReadyState::Done;
        m_sendFlag = false;
        FireEvent(u"onreadystatechange");
        if (m_readyState == ReadyState::Done) {
            FireEvent(u"onabort");
            FireEvent(u"onloadend");
        }
    }
    m_readyState = ReadyState::Unsent;
    return S_OK;
}

IJsArrayBuffer* KXMLHttpRequest::get_response()
{
    if (!m_responseBuffer)
        m_responseBuffer = nubo::KComObjectNoLock<KRequestBodyBuffer>::Create();
    return m_responseBuffer.get();
}

QString KXMLHttpRequest::get_responseText()
{
    const QString text =
        m_responseBuffer ? DecodeHttpBody(m_responseBuffer->bytes(), m_responseHeaders) : QString();
    return text.left(text.indexOf(QChar::Null));
}

HRESULT KXMLHttpRequest::put_responseType(QStringView type)
{
    m_responseType = type.toString();
    return S_OK;
}

const char16_t* KXMLHttpRequest::get_statusText()
{
    return HttpStatusText(get_status());
}

QString KXMLHttpRequest::getAllResponseHeaders()
{
    return m_errorFlag ? QString() : m_responseHeaders.toText();
}

std::optional<QString> KXMLHttpRequest::getResponseHeader(QStringView name)
{
    return m_errorFlag ? std::nullopt : m_responseHeaders.value(name);
}

void KXMLHttpRequest::OnScriptGone(bool)
{
    cancelTransfers();
    m_sendFlag = false;
    m_errorFlag = true;
}

void KXMLHttpRequest::SendRequest(const QByteArray& body)
{
    INetworkManager* const manager = networkManager();
    if (!manager)
        return fail();

    const bool async = m_async;
    const std::weak_ptr<Transfer> transfer = m_transfers.emplace_back(std::make_shared<Transfer>());
    m_transfers.back()->async = async;
    holdWhilePending();
    const NetworkRequestId id =
        manager->Start(buildRequest(*manager, body), [this, transfer](INetworkReply* reply) {
            const std::shared_ptr<Transfer> answered = transfer.lock();
            if (!answered || reply->GetState() == NetworkReplyState::Cancelled)
                return;
            const ComPtr<KXMLHttpRequest> self(this);
            std::erase(m_transfers, answered);
            OnReply(*reply);
        });

    // The manager may have answered already.
    if (transfer.expired())
        return;
    transfer.lock()->id = id;
    if (!async)
        waitFor(transfer);
}

void KXMLHttpRequest::OnReply(INetworkReply& reply)
{
    // A failed reply leaves nothing of what it brought.
    const int error = reply.GetError();
    const int status = reply.GetStatus();
    const bool answered =
        (error == 0 || std::ranges::find(kHttpLevelErrors, error) != std::end(kHttpLevelErrors))
        && status >= kFirstStatus && status <= kLastStatus;
    if (!answered)
        return fail();

    m_responseBuffer = nubo::KComObjectNoLock<KRequestBodyBuffer>::Create(reply.GetBody());
    m_responseHeaders.receive(reply.GetHeaders());
    m_status = status;

    if (error == 0) {
        if (enterState(ReadyState::HeadersReceived) && enterState(ReadyState::Loading)) {
            // The password was the script's to give, not to be shown wherever the URL is printed.
            m_responseURL = reply.GetFinalUrl().toString(QUrl::RemovePassword);
            enterState(ReadyState::Done);
        }
    } else if (enterState(ReadyState::HeadersReceived)) {
        enterState(ReadyState::Done);
    }
}

void KXMLHttpRequest::FireEvent(const char16_t* name)
{
    if (project() && project()->GetState() == ProjectState::Started)
        callScript(name, {}, nullptr);
}

INetworkManager* KXMLHttpRequest::networkManager()
{
    if (m_networkManager)
        return m_networkManager.get();
    IKApplication* const application = ide() ? ApplicationOf(*ide()) : nullptr;
    if (INetworkManagerFactory* const factory =
            application ? application->GetNetworkManagerFactory() : nullptr)
        m_networkManager = factory->CreateNetworkManager();
    return m_networkManager.get();
}

std::unique_ptr<INetworkRequest> KXMLHttpRequest::buildRequest(INetworkManager& manager,
                                                               const QByteArray& body)
{
    const NetworkMethod code = methodCode(m_method);
    const bool postsText = code == NetworkMethod::Post || code == NetworkMethod::Put;
    if (postsText)
        m_requestHeaders.declareUtf8();

    std::unique_ptr<INetworkRequest> request = manager.CreateRequest(m_url);
    if (postsText || code == NetworkMethod::Other)
        request->SetBody(body);
    request->SetMethod(code, m_method);
    request->SetHeaders(m_requestHeaders.toMap());
    return request;
}

void KXMLHttpRequest::waitFor(const std::weak_ptr<Transfer>& transfer)
{
    QEventLoop loop;
    transfer.lock()->wait = &loop;
    loop.exec();

    // Still unanswered: the application has ended all its event loops.
    if (!transfer.expired()) {
        cancelTransfers();
        fail();
    }
}

void KXMLHttpRequest::cancelTransfers()
{
    for (const std::shared_ptr<Transfer>& transfer : std::exchange(m_transfers, {}))
        m_networkManager->Cancel(transfer->id);
}

bool KXMLHttpRequest::enterState(ReadyState state)
{
    const unsigned opened = m_openCount;
    m_readyState = state;
    FireEvent(u"onreadystatechange");
    if (m_readyState == ReadyState::Done) {
        FireEvent(m_errorFlag ? u"onerror" : u"onload");
        FireEvent(u"onloadend");
        holdWhilePending();
    }
    return opened == m_openCount;
}

void KXMLHttpRequest::fail()
{
    m_errorFlag = true;
    m_responseBuffer.reset();
    enterState(ReadyState::Done);
}

void KXMLHttpRequest::holdWhilePending()
{
    holdScriptObject(std::ranges::any_of(m_transfers, &Transfer::async));
}
