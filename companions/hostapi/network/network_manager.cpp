// The host's HTTP client. It is a library of its own so that its libraries are loaded by the first request,
// and not by every start.

#include "http_exchange.h"
#include "network_errors.h"

#include <com/export.h>

#include <QCoreApplication>

#include <unordered_map>

namespace {

// Qt's set: these with a Location are redirects.
constexpr int kRedirects[] = {301, 302, 303, 305, 307, 308};
enum StatusClass { kFirstClientError = 400, kFirstServerError = 500 };

// A copy of the outcome, so that a callback may outlive the transfer and the manager. A failed one holds
// nothing of what was received.
class Reply final : public INetworkReply
{
public:
    // For a request that was never sent, or whose redirect was refused.
    Reply() = default;

    Reply(KHttpExchange& exchange, const QUrl& url) : m_error(exchange.error()), m_url(url)
    {
        if (m_error != kNoError)
            return;
        KReplyReader& reader = exchange.reader();
        m_status = reader.status();
        m_headers = reader.headers();
        m_body = reader.takeBody();
        if (m_status >= kFirstServerError)
            m_error = kUnknownServerError;
        else if (m_status >= kFirstClientError)
            m_error = kUnknownContentError;
    }

    NetworkHeaders GetHeaders() override { return m_headers; }
    NetworkReplyState GetState() override { return NetworkReplyState::Finished; }
    int GetError() override { return m_error; }
    int GetStatus() override { return m_status; }
    QByteArray GetBody() override { return m_body; }
    QUrl GetFinalUrl() override { return m_url; }

private:
    int m_error = kProtocolUnknown;
    int m_status = 0;
    NetworkHeaders m_headers;
    QByteArray m_body;
    QUrl m_url;
};

// Empty unless the reply is a redirect.
QUrl locationOf(KHttpExchange& exchange)
{
    const KReplyReader& reader = exchange.reader();
    if (exchange.error() != kNoError || !reader.location()
        || std::ranges::find(kRedirects, reader.status()) == std::end(kRedirects))
        return {};
    return QUrl::fromEncoded(*reader.location(), QUrl::TolerantMode);
}

class Manager final : public INetworkManager
{
public:
    std::unique_ptr<INetworkRequest> CreateRequest(const QUrl& url) override
    {
        return std::make_unique<KHttpRequest>(url);
    }

    NetworkRequestId Start(std::unique_ptr<INetworkRequest> made, const NetworkCallback& callback) override
    {
        const auto& request = static_cast<const KHttpRequest&>(*made);
        const NetworkRequestId id = ++m_lastId;
        Transfer& transfer = m_transfers.emplace(id, Transfer{request, callback, {}}).first->second;
        if (request.isHttp())
            send(id, transfer);
        else
            finishLater(id);
        return id;
    }

    void Cancel(NetworkRequestId id) override { m_transfers.erase(id); }

private:
    struct Transfer
    {
        KHttpRequest request;
        NetworkCallback callback;
        std::unique_ptr<KHttpExchange> exchange; // stops as it goes
    };

    void send(NetworkRequestId id, Transfer& transfer)
    {
        transfer.exchange =
            std::make_unique<KHttpExchange>(transfer.request, [this, id] { finishLater(id); });
        if (!transfer.exchange->started())
            finishLater(id);
        // Keeps the connections open from one request to the next.
        m_client = KCurlClient::shared();
    }

    // Always from the event loop: a script must not run, nor a client end, inside the client's calls.
    void finishLater(NetworkRequestId id)
    {
        QMetaObject::invokeMethod(
            &m_receiver, [this, id] { finish(id); }, Qt::QueuedConnection);
    }

    void finish(NetworkRequestId id)
    {
        const auto found = m_transfers.find(id);
        if (found == m_transfers.end())
            return;

        Transfer& transfer = found->second;
        if (const QUrl location = transfer.exchange ? locationOf(*transfer.exchange) : QUrl();
            !location.isEmpty()) {
            if (transfer.request.redirect(location, transfer.exchange->reader().status()))
                return send(id, transfer);
            transfer.exchange.reset();
        }
        Reply reply = transfer.exchange ? Reply(*transfer.exchange, transfer.request.url) : Reply();
        const NetworkCallback callback = std::move(transfer.callback);
        m_transfers.erase(found);
        callback(&reply);
    }

    QObject m_receiver;
    std::shared_ptr<KCurlClient> m_client;
    std::unordered_map<NetworkRequestId, Transfer> m_transfers;
    NetworkRequestId m_lastId = 0;
};

struct Factory final : INetworkManagerFactory
{
    // Without an application there is no event loop to bring a reply.
    std::unique_ptr<INetworkManager> CreateNetworkManager() override
    {
        return QCoreApplication::instance() ? std::make_unique<Manager>() : nullptr;
    }
};

} // namespace

extern "C" ZODAR_API INetworkManagerFactory* GetNetworkManagerFactory()
{
    static Factory factory;
    return &factory;
}
