#include <os/service_process.h>

#include <os/transfer.h>

#include <QFile>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>

namespace os {
namespace {

// The child's end of the socket. A message on it is a 32-bit size and that many bytes.
constexpr int kChildSocket = STDERR_FILENO + 1;
constexpr std::uint32_t kMaxMessageSize = 1 << 30;

bool sendMessage(int socket, const QByteArray& message)
{
    const std::uint32_t size = message.size();
    const QByteArray framed = QByteArray(reinterpret_cast<const char*>(&size), sizeof size) + message;
    return SendFully(socket, framed.constData(), framed.size());
}

// Nothing when the peer has gone, even in the middle of a message.
std::optional<QByteArray> receiveMessage(int socket)
{
    std::uint32_t size = 0;
    if (ReadFully(socket, reinterpret_cast<char*>(&size), sizeof size) != sizeof size
        || size > kMaxMessageSize)
        return std::nullopt;
    QByteArray message(static_cast<int>(size), Qt::Uninitialized);
    return ReadFully(socket, message.data(), size) == size ? std::optional(message) : std::nullopt;
}

} // namespace

ServiceProcess::ServiceProcess(const QString& program, const QStringList& arguments)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    m_socket = Descriptor(ends[0]);
    const Descriptor childEnd(ends[1]);

    QByteArrayList words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.append(QFile::encodeName(argument));
    std::vector<char*> pointers;
    for (QByteArray& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, childEnd.get(), kChildSocket);
    posix_spawn_file_actions_addclosefrom_np(&files, kChildSocket + 1);
    if (posix_spawn(&m_child, pointers[0], &files, nullptr, pointers.data(), environ) != 0)
        m_child = 0;
    posix_spawn_file_actions_destroy(&files);
}

ServiceProcess::~ServiceProcess()
{
    constexpr int kGraceMs = 1000;

    if (!started())
        return;
    // Its end of the socket closes when it has ended by itself.
    shutdown(m_socket.get(), SHUT_WR);
    pollfd end{m_socket.get(), POLLIN, 0};
    poll(&end, 1, kGraceMs);
    if (waitpid(m_child, nullptr, WNOHANG) == 0) {
        kill(m_child, SIGKILL);
        TEMP_FAILURE_RETRY(waitpid(m_child, nullptr, 0));
    }
}

std::optional<QByteArray> ServiceProcess::Ask(const QByteArray& request)
{
    return sendMessage(m_socket.get(), request) ? receiveMessage(m_socket.get()) : std::nullopt;
}

void ServiceProcess::Serve(const std::function<QByteArray(const QByteArray&)>& answer)
{
    // The parent decides when this process ends, and takes it along even out of an answer that never returns.
    std::signal(SIGINT, SIG_IGN);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    fcntl(kChildSocket, F_SETFD, FD_CLOEXEC);

    std::optional<QByteArray> request;
    while ((request = receiveMessage(kChildSocket)) && sendMessage(kChildSocket, answer(*request))) {
    }
}

} // namespace os
