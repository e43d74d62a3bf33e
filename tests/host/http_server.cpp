#include "http_server.h"

#include <QList>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// False at the end of the stream.
bool receiveMore(int connection, QByteArray& bytes)
{
    char chunk[4096];
    const ssize_t size = recv(connection, chunk, sizeof chunk, 0);
    if (size > 0)
        bytes.append(chunk, static_cast<int>(size));
    return size > 0;
}

// Empty when the client went first.
QByteArray receiveRequest(int connection)
{
    QByteArray request;
    while (!request.contains("\r\n\r\n")) {
        if (!receiveMore(connection, request))
            return {};
    }
    const int bodySize = QRegularExpression("Content-Length: (\\d+)").match(request).captured(1).toInt();
    while (request.size() < request.indexOf("\r\n\r\n") + 4 + bodySize) {
        if (!receiveMore(connection, request))
            return {};
    }
    return request;
}

QByteArray reply(const QByteArray& status, const QByteArray& body, const QByteArray& headers = {})
{
    return "HTTP/1.1 " + status + " Whatever\r\nConnection: close\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n" + headers + "\r\n" + body;
}

QByteArray standardAnswer(const QByteArray& request)
{
    const QList<QByteArray> path = request.split(' ').value(1).split('/');
    const QByteArray route = path.value(1);
    const QByteArray first = QByteArray::fromPercentEncoding(path.value(2));

    if (route == "text")
        return reply("200", first, "B: 2\r\nA: 1\r\nset-cookie: a=1\r\nSet-Cookie2: b=2\r\n");
    if (route == "status")
        return reply(first, "sorry");
    if (route == "redirect")
        return reply(path.value(3, "302"), "", "Location: " + first + "\r\n");
    if (route == "typed")
        return reply("200", QByteArray::fromPercentEncoding(path.value(3)),
                     "Content-Type: " + first + "\r\n");
    if (route == "cut")
        return reply("200", "12345678").chopped(4);
    if (route == "secret" && !request.contains(QByteArray("user:p@ss").toBase64()))
        return reply("401", "who?", "WWW-Authenticate: Basic realm=\"test\"\r\n");
    if (route == "bytes") {
        QByteArray body(first.toInt(), Qt::Uninitialized);
        char* const bytes = body.data();
        for (int place = 0, size = body.size(); place < size; ++place)
            bytes[place] = static_cast<char>(place % 251);
        return reply("200", body);
    }
    return reply("200", request);
}

} // namespace

HttpServer::HttpServer() : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* const generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(m_socket, generic, size) != 0 || listen(m_socket, SOMAXCONN) != 0
        || getsockname(m_socket, generic, &size) != 0)
        throw std::runtime_error("cannot listen on loopback");
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread(&HttpServer::acceptAll, this);
}

HttpServer::~HttpServer()
{
    shutdown(m_socket, SHUT_RDWR);
    m_acceptor.join();
    close(m_socket);
}

void HttpServer::on(const QByteArray& path, Answer answer)
{
    const std::lock_guard lock(m_mutex);
    m_answers[path] = std::move(answer);
}

void HttpServer::on(const QByteArray& path, const QByteArray& reply)
{
    on(path, [reply](const Send& send) { send(reply); });
}

QString HttpServer::url() const
{
    return QString("http://127.0.0.1:%1").arg(m_port);
}

bool HttpServer::waitForHangUp()
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_hungUp; });
}

bool HttpServer::isKeptWaiting()
{
    const std::lock_guard lock(m_mutex);
    return m_keptWaiting;
}

bool HttpServer::waitUntilIdle()
{
    std::vector<std::thread> ended;
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_open.empty(); }))
            return false;
        ended.swap(m_clients);
    }
    // A thread that has closed its connection still has its own end to run.
    for (std::thread& client : ended)
        client.join();
    return true;
}

void HttpServer::acceptAll()
{
    for (;;) {
        const int connection = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            const std::lock_guard lock(m_mutex);
            m_open.insert(connection);
            m_clients.emplace_back(&HttpServer::serve, this, connection);
        } else if (errno == EMFILE || errno == ENFILE || errno == EINTR || errno == ECONNABORTED) {
            // A test may have taken every descriptor for a while.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            break;
        }
    }

    std::vector<std::thread> clients;
    {
        const std::lock_guard lock(m_mutex);
        for (const int connection : m_open)
            shutdown(connection, SHUT_RDWR);
        clients.swap(m_clients);
    }
    for (std::thread& client : clients)
        client.join();
}

void HttpServer::serve(int connection)
{
    const auto raise = [this](bool& flag) {
        const std::lock_guard lock(m_mutex);
        flag = true;
        m_changed.notify_all();
    };

    QByteArray request = receiveRequest(connection);
    Answer answer;
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_answers.find(request.split(' ').value(1));
        if (found != m_answers.end())
            answer = found->second;
    }
    const auto sendAll = [connection](const QByteArray& bytes) {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t size =
                send(connection, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (size <= 0)
                return false;
            sent += size;
        }
        return true;
    };

    if (answer) {
        answer(sendAll);
    } else if (request.startsWith("GET /never ")) {
        raise(m_keptWaiting);
        while (receiveMore(connection, request)) {
        }
        raise(m_hungUp);
    } else if (!request.isEmpty()) {
        sendAll(standardAnswer(request));
    }
    // Closed once the client has read all, so that what it has not read does not make the reply a reset.
    shutdown(connection, SHUT_WR);
    while (receiveMore(connection, request)) {
    }
    const std::lock_guard lock(m_mutex);
    m_open.erase(connection);
    close(connection);
    m_changed.notify_all();
}
