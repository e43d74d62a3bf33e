#pragma once

#include <QObject>
#include <QTimer>

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <unordered_map>

class QSocketNotifier;

// The process's one multi handle of curl, driven by Qt's event loop on the main thread. Every transfer
// shares its pool of connections, and none has a thread of its own.
class KCurlClient
{
public:
    using Done = std::function<void(CURLcode result)>;

    // Null when curl cannot start, as when no descriptor is left.
    static std::shared_ptr<KCurlClient> shared();

    explicit KCurlClient(CURLM* multi);
    ~KCurlClient();
    KCurlClient(const KCurlClient&) = delete;
    KCurlClient& operator=(const KCurlClient&) = delete;

    // `done` comes once, from the event loop, but never inside a call of curl's, so it may remove or add
    // transfers. False when the transfer cannot start.
    bool add(CURL* transfer, Done done);
    // Stops a transfer that has not ended; nothing for one that has.
    void remove(CURL* transfer);

private:
    struct Watch;

    static int onSocket(CURL*, curl_socket_t socket, int what, void* client, void*);
    static int onTimer(CURLM*, long milliseconds, void* client);
    void watch(curl_socket_t socket, int what);
    void act(curl_socket_t socket, int events);
    void collectEnded();

    CURLM* m_multi;
    QObject m_context;
    QTimer m_timer;
    std::unordered_map<curl_socket_t, std::unique_ptr<Watch>> m_sockets;
    std::unordered_map<CURL*, Done> m_transfers;
};
