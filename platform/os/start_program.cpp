#include <os/start_program.h>

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace os {
namespace {

std::vector<std::string> splitWords(const QByteArray& commandLine)
{
    std::vector<std::string> words;
    bool inWord = false;
    bool inQuotes = false;
    for (const char character : commandLine) {
        if (!inQuotes && (character == ' ' || character == '\t')) {
            inWord = false;
            continue;
        }
        if (!std::exchange(inWord, true))
            words.emplace_back();
        if (character == '"')
            inQuotes = !inQuotes;
        else
            words.back() += character;
    }
    return words;
}

// A fresh start: a session of its own, every signal as usual, and /dev/null as its only descriptors.
class Spawner
{
public:
    Spawner()
    {
        posix_spawn_file_actions_init(&m_files);
        for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addopen(&m_files, descriptor, "/dev/null", O_RDWR, 0);
        posix_spawn_file_actions_addclosefrom_np(&m_files, STDERR_FILENO + 1);

        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_init(&m_attributes);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setflags(&m_attributes,
                                 POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    ~Spawner()
    {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_files);
    }

    // 0 on a failure. It allocates nothing, so the child of a fork may call it.
    pid_t spawn(char* const* arguments) const
    {
        pid_t program = 0;
        return posix_spawnp(&program, arguments[0], &m_files, &m_attributes, arguments, environ) == 0
                   ? program
                   : 0;
    }

private:
    posix_spawn_file_actions_t m_files;
    posix_spawnattr_t m_attributes;
};

} // namespace

std::optional<qint64> StartProgram(const QString& commandLine)
{
    std::vector<std::string> words = splitWords(QFile::encodeName(commandLine));
    int report[2];
    if (words.empty() || commandLine.contains(QChar::Null) || pipe2(report, O_CLOEXEC | O_NONBLOCK) != 0)
        return std::nullopt;
    const auto closeReport = qScopeGuard([&] { std::ranges::for_each(report, close); });

    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const Spawner spawner;

    // A go-between starts the program and ends at once, so nobody here has to wait for the program's end.
    pid_t program = 0;
    const pid_t goBetween = fork();
    if (goBetween == 0) {
        program = spawner.spawn(arguments.data());
        _exit(write(report[1], &program, sizeof program) > 0 ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    if (goBetween < 0)
        return std::nullopt;
    TEMP_FAILURE_RETRY(waitpid(goBetween, nullptr, 0));
    if (read(report[0], &program, sizeof program) <= 0 || program == 0)
        return std::nullopt;
    return program;
}

} // namespace os
