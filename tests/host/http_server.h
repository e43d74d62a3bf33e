#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// An HTTP server on loopback, on threads of its own. It answers:
//
//     /text/ANY      200 with "ANY", two headers and two cookies
//     /status/N      the status N with "sorry"
//     /echo          200 with the request as it came
//     /redirect/U/N  the status N, or 302, to the URL U, which is percent-encoded
//     /typed/T/B     200 with the Content-Type T and the body B, both percent-encoded
//     /bytes/N       N bytes; each is its place modulo 251
//     /secret        401, until it is given user:p@ss
//     /cut           half of the body that it promises
//     /never         nothing
//
// and what `on` has given for a path.
class HttpServer
{
public:
    // Sends the bytes; false once the client has hung up.
    using Send = std::function<bool(const QByteArray& bytes)>;
    using Answer = std::function<void(const Send& send)>;

    HttpServer();
    ~HttpServer();

    // Answers the path, on the server's threads, before its connection closes.
    void on(const QByteArray& path, Answer answer);
    // Sends these bytes as they stand, whatever they break.
    void on(const QByteArray& path, const QByteArray& reply);

    // "http://127.0.0.1:PORT"
    QString url() const;
    // Waits until a client has given up on /never.
    bool waitForHangUp();
    // Whether a client has asked for /never.
    bool isKeptWaiting();
    // Waits until every connection is closed on the server's side too, and its thread has ended, so that
    // the server holds no descriptor and does nothing while a test takes them all.
    bool waitUntilIdle();

private:
    void acceptAll();
    void serve(int connection);

    int m_socket;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_keptWaiting = false;
    bool m_hungUp = false;
    std::map<QByteArray, Answer> m_answers;
    // The connections that are not closed yet, and the threads that serve them or have served them.
    std::set<int> m_open;
    std::vector<std::thread> m_clients;
    std::thread m_acceptor;
};
