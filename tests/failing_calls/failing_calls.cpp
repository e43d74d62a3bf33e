// Stands between a program and the C library, and makes some calls fail for the files below one folder, as a
// failing disk or a file system without hard links would. ZODAR_FAILING_CALLS names the calls, separated by
// commas; ZODAR_FAILING_BELOW names the folder. A call that fails sets EIO, and link sets EPERM, as the
// system does where hard links are not allowed. "write:0" makes a write take nothing, as if it had succeeded.

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#pragma GCC visibility push(default)

namespace {

bool isNamed(std::string_view call)
{
    const char* const calls = std::getenv("ZODAR_FAILING_CALLS");
    for (std::string_view rest = calls ? calls : ""; !rest.empty();) {
        const std::size_t comma = rest.find(',');
        if (rest.substr(0, comma) == call)
            return true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

// Relative paths count from the folder that `at` stands for.
bool isBelow(const char* path, int at = AT_FDCWD)
{
    const char* const folder = std::getenv("ZODAR_FAILING_BELOW");
    if (!folder || !path)
        return false;
    std::string full = path;
    if (path[0] != '/') {
        char base[PATH_MAX] = {};
        if (at == AT_FDCWD) {
            if (!getcwd(base, sizeof base))
                return false;
        } else {
            char link[64];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", at);
            if (readlink(link, base, sizeof base - 1) < 0)
                return false;
        }
        full = std::string(base) + '/' + path;
    }
    const std::string prefix = std::string(folder) + '/';
    return full.compare(0, prefix.size(), prefix) == 0;
}

bool holdsFileBelow(int descriptor)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[PATH_MAX] = {};
    return readlink(link, target, sizeof target - 1) > 0 && isBelow(target);
}

// Whether the call moves nothing instead of doing its work.
bool movesNothing(std::string_view call, bool applies)
{
    return applies && isNamed(std::string(call) + ":0");
}

bool fails(std::string_view call, bool applies)
{
    if (!applies || !isNamed(call))
        return false;
    errno = call == "link" ? EPERM : EIO;
    return true;
}

template <class Function>
Function* real(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static auto* const next = real<int(const char*, int, ...)>("open");
    return fails("open", isBelow(path)) ? -1 : next(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static auto* const next = real<int(const char*, int, ...)>("open64");
    return fails("open", isBelow(path)) ? -1 : next(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static auto* const next = real<int(int, const char*, int, ...)>("openat");
    return fails("open", isBelow(path, folder)) ? -1 : next(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static auto* const next = real<int(int, const char*, int, ...)>("openat64");
    return fails("open", isBelow(path, folder)) ? -1 : next(folder, path, flags, mode);
}

ssize_t read(int descriptor, void* buffer, size_t count)
{
    static auto* const next = real<ssize_t(int, void*, size_t)>("read");
    return fails("read", holdsFileBelow(descriptor)) ? -1 : next(descriptor, buffer, count);
}

ssize_t write(int descriptor, const void* bytes, size_t count)
{
    static auto* const next = real<ssize_t(int, const void*, size_t)>("write");
    if (movesNothing("write", holdsFileBelow(descriptor)))
        return 0;
    return fails("write", holdsFileBelow(descriptor)) ? -1 : next(descriptor, bytes, count);
}

int fsync(int descriptor)
{
    static auto* const next = real<int(int)>("fsync");
    return fails("fsync", holdsFileBelow(descriptor)) ? -1 : next(descriptor);
}

int ftruncate(int descriptor, off_t length)
{
    static auto* const next = real<int(int, off_t)>("ftruncate");
    return fails("ftruncate", holdsFileBelow(descriptor)) ? -1 : next(descriptor, length);
}

int ftruncate64(int descriptor, off64_t length)
{
    static auto* const next = real<int(int, off64_t)>("ftruncate64");
    return fails("ftruncate", holdsFileBelow(descriptor)) ? -1 : next(descriptor, length);
}

int link(const char* from, const char* to)
{
    static auto* const next = real<int(const char*, const char*)>("link");
    return fails("link", isBelow(from) || isBelow(to)) ? -1 : next(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    static auto* const next = real<int(int, const char*, int, const char*, int)>("linkat");
    return fails("link", isBelow(from, fromFolder) || isBelow(to, toFolder))
               ? -1
               : next(fromFolder, from, toFolder, to, flags);
}

int rename(const char* from, const char* to)
{
    static auto* const next = real<int(const char*, const char*)>("rename");
    return fails("rename", isBelow(from) || isBelow(to)) ? -1 : next(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    static auto* const next = real<int(int, const char*, int, const char*)>("renameat");
    return fails("rename", isBelow(from, fromFolder) || isBelow(to, toFolder))
               ? -1
               : next(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    static auto* const next = real<int(int, const char*, int, const char*, unsigned)>("renameat2");
    return fails("rename", isBelow(from, fromFolder) || isBelow(to, toFolder))
               ? -1
               : next(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
