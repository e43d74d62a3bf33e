#include <os/transfer.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace os {
namespace {

constexpr qint64 kChunk = 1 << 16;
// What one call may ask for; the system moves no more than this at once anyway.
constexpr qint64 kLargestStep = SSIZE_MAX & ~qint64(0xFFF);

// One step of a transfer: what it moved, 0 at the end of the file, -1 with errno on an error. A descriptor
// that does not wait, such as a caller may hand over, is waited for until it is ready; an interruption is
// taken up again.
template <class Step>
ssize_t stepOnce(int descriptor, short ready, Step step)
{
    for (;;) {
        const ssize_t moved = step();
        if (moved >= 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return moved;
        pollfd waiting = {descriptor, ready, 0};
        if (errno != EINTR && TEMP_FAILURE_RETRY(poll(&waiting, 1, -1)) < 0)
            return -1;
    }
}

// Moves all `count` bytes: `put(done, size)` moves up to `size` of them, from the one after the first `done`.
template <class Put>
bool putAll(int descriptor, qint64 count, Put put)
{
    for (qint64 done = 0; done < count;) {
        const auto size = static_cast<size_t>(std::min(count - done, kLargestStep));
        const ssize_t written = stepOnce(descriptor, POLLOUT, [&] { return put(done, size); });
        if (written < 0)
            return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

qint64 ReadFully(int descriptor, char* buffer, qint64 count, off_t offset)
{
    qint64 done = 0;
    while (done < count) {
        const auto size = static_cast<size_t>(std::min(count - done, kLargestStep));
        const ssize_t read = stepOnce(descriptor, POLLIN, [&] {
            return offset < 0 ? ::read(descriptor, buffer + done, size)
                              : pread(descriptor, buffer + done, size, offset + done);
        });
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        done += read;
    }
    return done;
}

bool WriteFully(int descriptor, const char* bytes, qint64 count, off_t offset)
{
    return putAll(descriptor, count, [&](qint64 done, size_t size) {
        return offset < 0 ? write(descriptor, bytes + done, size)
                          : pwrite(descriptor, bytes + done, size, offset + done);
    });
}

bool SendFully(int socket, const char* bytes, qint64 count)
{
    return putAll(socket, count,
                  [&](qint64 done, size_t size) { return send(socket, bytes + done, size, MSG_NOSIGNAL); });
}

std::optional<QByteArray> ReadUpTo(int descriptor, qint64 count)
{
    count = std::clamp<qint64>(count, 0, kMostBytes);
    QByteArray bytes;
    // The buffer grows with what comes, so that a large count costs nothing for a short file.
    for (;;) {
        const qint64 before = bytes.size();
        const qint64 room = std::min(kChunk + before, count - before);
        bytes.resize(static_cast<int>(before + room));
        const qint64 read = ReadFully(descriptor, bytes.data() + before, room);
        if (read < 0)
            return std::nullopt;
        bytes.truncate(static_cast<int>(before + read));
        if (read < room || bytes.size() == count)
            return bytes;
    }
}

std::optional<QByteArray> ReadToEnd(int descriptor, qint64 limit)
{
    limit = std::min(limit, kMostBytes - 1);
    std::optional<QByteArray> bytes = ReadUpTo(descriptor, limit + 1);
    if (bytes && bytes->size() > limit) {
        errno = EFBIG;
        return std::nullopt;
    }
    return bytes;
}

} // namespace os
