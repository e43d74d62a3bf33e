#pragma once

#include "curl_client.h"
#include "http_request.h"
#include "reply_reader.h"

// One request and its reply over curl, without redirects: those are the manager's to follow.
class KHttpExchange
{
public:
    // `ended` comes once from the event loop when the reply is complete or has failed, unless this is
    // destroyed first. It never comes for a request that could not start.
    KHttpExchange(const KHttpRequest& request, std::function<void()> ended);
    ~KHttpExchange();
    KHttpExchange(const KHttpExchange&) = delete;
    KHttpExchange& operator=(const KHttpExchange&) = delete;

    bool started() const { return m_started; }
    // 0 when a whole reply came, whatever its status; otherwise numbered as the library reads it.
    int error() const { return m_error; }
    KReplyReader& reader() { return m_reader; }

private:
    bool start(const KHttpRequest& request);
    void end(CURLcode result);
    static std::size_t onHeader(char* bytes, std::size_t, std::size_t size, void* exchange);
    static std::size_t onBody(char* bytes, std::size_t, std::size_t size, void* exchange);

    std::function<void()> m_ended;
    std::shared_ptr<KCurlClient> m_client;
    CURL* m_transfer = nullptr;
    curl_slist* m_headers = nullptr;
    // curl reads these while it sends.
    QByteArray m_url;
    QByteArray m_user;
    QByteArray m_password;
    QByteArray m_method;
    QByteArray m_body;
    KReplyReader m_reader;
    int m_error;
    bool m_started;
};
