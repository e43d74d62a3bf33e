#pragma once

#include "scriptapi/objects/dispatch_holder.h"
#include "scriptapi/objects/http/http_headers.h"
#include "scriptapi/objects/http/response_buffer.h"

#include <zodar/script_call.h>

class QEventLoop;

enum class ReadyState : std::int32_t { Unsent = 0, Opened = 1, HeadersReceived = 2, Loading = 3, Done = 4 };

struct IKXMLHttpRequest : IUnknown
{
    static constexpr IID kIid{"99B838BC-8D77-4979-BF64-6ABADC5EED43"};

    virtual HRESULT abort() = 0;
    virtual QString getAllResponseHeaders() = 0;
    virtual std::optional<QString> getResponseHeader(QStringView name) = 0;
    // A null user or password leaves the URL's own. E_INVALIDARG for a method that is no token.
    virtual HRESULT open(QStringView method, QStringView url, bool async, QStringView user,
                         QStringView password) = 0;
    // E_FAIL unless the state is Opened. A request that fails says so by its events.
    virtual HRESULT send(QStringView body) = 0;
    // E_FAIL unless the state is Opened; E_INVALIDARG for what cannot stand in a header, and for the headers
    // that frame the body.
    virtual HRESULT setRequestHeader(QStringView name, QStringView value) = 0;
    virtual ReadyState get_readyState() = 0;
    // Lent, and never null.
    virtual IJsArrayBuffer* get_response() = 0;
    virtual QString get_responseText() = 0;
    virtual QString get_responseType() = 0;
    virtual HRESULT put_responseType(QStringView type) = 0;
    // 0 after a failure or an abort, and so empty is the status text.
    virtual int get_status() = 0;
    virtual const char16_t* get_statusText() = 0;
    virtual QString get_responseURL() = 0;
};

// "XMLHttpRequest", on the host's network manager. Its events call the script object's functions of the same
// name, and a handler may do anything: open or abort this request, or close the project.
class KXMLHttpRequest : public IKXMLHttpRequest, public KJSDispatchHolder
{
public:
    static HRESULT CreateInstance(JSApiCall* call);
    static void GetProperties(void* object, const JSContextEnv& context, JSApiGetter& getter,
                              JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override = 0;
    std::uint32_t Release() override = 0;

    HRESULT abort() override;
    // A failure shows none of them, as it shows no status.
    QString getAllResponseHeaders() override;
    std::optional<QString> getResponseHeader(QStringView name) override;
    HRESULT open(QStringView method, QStringView url, bool async, QStringView user,
                 QStringView password) override;
    HRESULT send(QStringView body) override;
    HRESULT setRequestHeader(QStringView name, QStringView value) override;
    ReadyState get_readyState() override { return m_readyState; }
    IJsArrayBuffer* get_response() override;
    QString get_responseText() override;
    QString get_responseType() override { return m_responseType; }
    HRESULT put_responseType(QStringView type) override;
    int get_status() override { return m_errorFlag ? 0 : m_status; }
    const char16_t* get_statusText() override;
    QString get_responseURL() override { return m_responseURL; }

protected:
    void OnScriptGone(bool projectClosed) override;

private:
    // A request whose reply is still wanted. Its end ends the wait of a synchronous send.
    struct Transfer
    {
        ~Transfer();

        bool async = true;
        NetworkRequestId id = 0;
        QEventLoop* wait = nullptr;
    };

    static HRESULT GetInMainThread(bool, const JSContextEnv&, int memberId, void* object, KJSVariant& result,
                                   JSApiObject*, KJSVariant&);
    static HRESULT SetInMainThread(const JSContextEnv&, int memberId, void* object, KJSVariant& value,
                                   KJSVariant&);
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                       JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                                       KJSVariant& error);

    void SendRequest(const QByteArray& body);
    void OnReply(INetworkReply& reply);
    void FireEvent(const char16_t* name);

    INetworkManager* networkManager();
    std::unique_ptr<INetworkRequest> buildRequest(INetworkManager& manager, const QByteArray& body);
    void waitFor(const std::weak_ptr<Transfer>& transfer);
    void cancelTransfers();
    // Announces the state, and after Done the outcome. False when a handler has opened another request.
    bool enterState(ReadyState state);
    void fail();
    // A synchronous send is the running script's own business, and needs no hold.
    void holdWhilePending();

    ReadyState m_readyState = ReadyState::Unsent;
    bool m_errorFlag = false;
    bool m_sendFlag = false;
    int m_status = 0;
    QString m_responseType;
    QString m_responseURL;
    QUrl m_url;
    QString m_method;
    bool m_async = true;
    KHttpHeaders m_requestHeaders;
    KHttpHeaders m_responseHeaders;
    ComPtr<KRequestBodyBuffer> m_responseBuffer;
    std::unique_ptr<INetworkManager> m_networkManager;
    // The manager's callbacks refer to these weakly, so a reply cannot reach what has been replaced or
    // destroyed.
    std::vector<std::shared_ptr<Transfer>> m_transfers;
    unsigned m_openCount = 0;
};
