// The host's HTTP client. It is a library of its own so that Qt Network is loaded by the first request, and
// not by every start.

#include <com/export.h>
#include <zodar/network.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <unordered_map>

namespace {

constexpr int kMaxRedirects = 20;

enum RedirectStatus { kMovedPermanently = 301, kFound = 302, kSeeOther = 303 };
constexpr int kProxyAuthenticationRequired = 407;

int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Empty unless the reply is a redirect.
QUrl locationOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
}

QUrl originOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery);
}

struct Request final : INetworkRequest
{
    explicit Request(const QUrl& url) : head(url)
    {
        // When Qt follows a redirect with a body, it now and then sends it twice or loses the answer.
        head.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        head.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        head.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    }

    void SetMethod(NetworkMethod code, const QString& name) override
    {
        method = code;
        methodName = name.toLatin1();
    }

    void SetHeaders(const NetworkHeaders& headers) override
    {
        for (auto header = headers.begin(); header != headers.end(); ++header)
            head.setRawHeader(header.key().toLatin1(), header->toString().toUtf8());
    }

    void SetBody(const QByteArray& bytes) override { body = bytes; }

    // Qt would also serve local files and FTP.
    bool isHttp() const
    {
        const QUrl url = head.url();
        return url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
    }

    // Becomes the request that a redirect asks for. False when that must not be sent.
    bool redirect(const QUrl& location, int status)
    {
        const QUrl from = head.url();
        const QUrl to = from.resolved(location).adjusted(QUrl::RemoveFragment);
        head.setUrl(to);
        if (originOf(to) != originOf(from)) {
            head.setRawHeader("Authorization", {});
            head.setRawHeader("Cookie", {});
        }
        const bool becomesGet = status == kSeeOther ? method != NetworkMethod::Head
                                                    : (status == kMovedPermanently || status == kFound)
                                                          && method == NetworkMethod::Post;
        if (becomesGet) {
            method = NetworkMethod::Get;
            head.setRawHeader("Content-Type", {});
            head.setRawHeader("Content-Length", {});
        }
        return ++redirects <= kMaxRedirects && isHttp()
               && (to.scheme() == "https" || from.scheme() == "http");
    }

    QNetworkReply* send(QNetworkAccessManager& client) const
    {
        switch (method) {
        case NetworkMethod::Head:
            return client.head(head);
        case NetworkMethod::Get:
            return client.get(head);
        case NetworkMethod::Put:
            return client.put(head, body);
        case NetworkMethod::Post:
            return client.post(head, body);
        case NetworkMethod::Delete:
            return client.deleteResource(head);
        case NetworkMethod::Other:
            break;
        }
        return client.sendCustomRequest(head, methodName, body);
    }

    QNetworkRequest head;
    NetworkMethod method = NetworkMethod::Get;
    QByteArray methodName;
    QByteArray body;
    int redirects = 0;
};

// A copy of the outcome, so that a callback may outlive the transfer and the manager.
class Reply final : public INetworkReply
{
public:
    // For a request that was never sent, or whose redirect was refused.
    Reply() = default;

    explicit Reply(QNetworkReply& reply)
        : m_error(errorOf(reply)), m_status(statusOf(reply)),
          m_body(reply.isOpen() ? reply.readAll() : QByteArray()), m_url(reply.url())
    {
        for (const auto& [name, value] : reply.rawHeaderPairs())
            m_headers.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    }

    NetworkHeaders GetHeaders() override { return m_headers; }
    NetworkReplyState GetState() override { return NetworkReplyState::Finished; }
    int GetError() override { return m_error; }
    int GetStatus() override { return m_status; }
    QByteArray GetBody() override { return m_body; }
    QUrl GetFinalUrl() override { return m_url; }

private:
    // The statuses 407, 409 and 410 have numbers of their own, which the library would take for no answer at
    // all.
    static int errorOf(const QNetworkReply& reply)
    {
        const QNetworkReply::NetworkError error = reply.error();
        const bool answered = error == QNetworkReply::ContentConflictError
                              || error == QNetworkReply::ContentGoneError
                              || (error == QNetworkReply::ProxyAuthenticationRequiredError
                                  && statusOf(reply) == kProxyAuthenticationRequired);
        return answered ? QNetworkReply::UnknownContentError : error;
    }

    int m_error = QNetworkReply::ProtocolUnknownError;
    int m_status = 0;
    NetworkHeaders m_headers;
    QByteArray m_body;
    QUrl m_url;
};

// A client has a thread and a pool of connections, so all managers share one. It also remembers
// credentials, so a request that brings some gets its own.
std::shared_ptr<QNetworkAccessManager> clientFor(const QUrl& url)
{
    static std::weak_ptr<QNetworkAccessManager> shared;

    if (!url.userInfo().isEmpty())
        return std::make_shared<QNetworkAccessManager>();
    std::shared_ptr<QNetworkAccessManager> client = shared.lock();
    if (!client)
        shared = client = std::make_shared<QNetworkAccessManager>();
    return client;
}

class Manager final : public INetworkManager
{
public:
    std::unique_ptr<INetworkRequest> CreateRequest(const QUrl& url) override
    {
        return std::make_unique<Request>(url);
    }

    NetworkRequestId Start(std::unique_ptr<INetworkRequest> made, const NetworkCallback& callback) override
    {
        const auto& request = static_cast<const Request&>(*made);
        const NetworkRequestId id = ++m_lastId;
        Transfer& transfer = m_transfers.emplace(id, Transfer{request, callback, {}, {}}).first->second;
        if (request.isHttp()) {
            m_client = transfer.client = clientFor(request.head.url());
            send(id, transfer);
        } else {
            finishLater(id);
        }
        return id;
    }

    void Cancel(NetworkRequestId id) override { m_transfers.erase(id); }

private:
    struct Transfer
    {
        Request request;
        NetworkCallback callback;
        std::shared_ptr<QNetworkAccessManager> client;
        std::unique_ptr<QNetworkReply> reply; // aborts as it goes
    };

    void send(NetworkRequestId id, Transfer& transfer)
    {
        transfer.reply.reset(transfer.request.send(*transfer.client));
        QObject::connect(transfer.reply.get(), &QNetworkReply::finished, &m_receiver,
                         [this, id] { finishLater(id); });
    }

    // Always from the event loop: a script must not run, nor a client end, inside the client's signal.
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
        if (const QUrl location = transfer.reply ? locationOf(*transfer.reply) : QUrl();
            !location.isEmpty()) {
            if (transfer.request.redirect(location, statusOf(*transfer.reply)))
                return send(id, transfer);
            transfer.reply.reset();
        }
        Reply reply = transfer.reply ? Reply(*transfer.reply) : Reply();
        const NetworkCallback callback = std::move(transfer.callback);
        m_transfers.erase(found);
        callback(&reply);
    }

    QObject m_receiver;
    // Keeps the connections open from one request to the next.
    std::shared_ptr<QNetworkAccessManager> m_client;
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
