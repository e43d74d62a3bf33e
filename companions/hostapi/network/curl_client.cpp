#include "curl_client.h"

#include <QSocketNotifier>

namespace {

// As many as a browser opens to one server; the others wait for one of them.
constexpr long kConnectionsPerHost = 6;

// A notifier must not be deleted while it calls out, so one that curl gives up is only disabled here.
struct LaterDelete
{
    void operator()(QSocketNotifier* notifier) const
    {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
};

using Notifier = std::unique_ptr<QSocketNotifier, LaterDelete>;

// Of the two signals of that name, the one that is not deprecated; its last parameter's type is private.
template <class... Private>
auto newActivated(void (QSocketNotifier::*signal)(QSocketDescriptor, QSocketNotifier::Type, Private...))
{
    return signal;
}

} // namespace

struct KCurlClient::Watch
{
    Notifier read;
    Notifier write;
};

std::shared_ptr<KCurlClient> KCurlClient::shared()
{
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    static std::weak_ptr<KCurlClient> shared;

    std::shared_ptr<KCurlClient> client = shared.lock();
    if (client || !started)
        return client;
    CURLM* const multi = curl_multi_init();
    if (!multi)
        return nullptr;
    shared = client = std::make_shared<KCurlClient>(multi);
    return client;
}

KCurlClient::KCurlClient(CURLM* multi) : m_multi(multi)
{
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_context, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

KCurlClient::~KCurlClient()
{
    for (const auto& [transfer, done] : m_transfers)
        curl_multi_remove_handle(m_multi, transfer);
    curl_multi_cleanup(m_multi);
}

bool KCurlClient::add(CURL* transfer, Done done)
{
    if (curl_multi_add_handle(m_multi, transfer) != CURLM_OK)
        return false;
    m_transfers.emplace(transfer, std::move(done));
    return true;
}

void KCurlClient::remove(CURL* transfer)
{
    if (m_transfers.erase(transfer))
        curl_multi_remove_handle(m_multi, transfer);
}

int KCurlClient::onSocket(CURL*, curl_socket_t socket, int what, void* client, void*)
{
    static_cast<KCurlClient*>(client)->watch(socket, what);
    return 0;
}

int KCurlClient::onTimer(CURLM*, long milliseconds, void* client)
{
    QTimer& timer = static_cast<KCurlClient*>(client)->m_timer;
    if (milliseconds < 0)
        timer.stop();
    else
        timer.start(int(std::min<long>(milliseconds, INT_MAX)));
    return 0;
}

void KCurlClient::watch(curl_socket_t socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        m_sockets.erase(socket);
        return;
    }
    std::unique_ptr<Watch>& watch = m_sockets[socket];
    if (!watch)
        watch = std::make_unique<Watch>();
    const auto notify = [&](Notifier& notifier, QSocketNotifier::Type type, bool wanted, int event) {
        if (!wanted) {
            notifier.reset();
            return;
        }
        if (notifier)
            return;
        notifier.reset(new QSocketNotifier(socket, type));
        QObject::connect(notifier.get(), newActivated(&QSocketNotifier::activated), &m_context,
                         [this, socket, event] { act(socket, event); });
    };
    notify(watch->read, QSocketNotifier::Read, what & CURL_POLL_IN, CURL_CSELECT_IN);
    notify(watch->write, QSocketNotifier::Write, what & CURL_POLL_OUT, CURL_CSELECT_OUT);
}

void KCurlClient::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    collectEnded();
}

void KCurlClient::collectEnded()
{
    int left = 0;
    while (const CURLMsg* const message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* const transfer = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto found = m_transfers.find(transfer);
        if (found == m_transfers.end())
            continue;
        const Done done = std::move(found->second);
        m_transfers.erase(found);
        curl_multi_remove_handle(m_multi, transfer);
        done(result);
    }
}
