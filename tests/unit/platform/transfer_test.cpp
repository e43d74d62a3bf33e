/*
 * Runs the os transfer functions against real kernel objects: scratch files, pipes, /dev/full and
 * a directory. Contents come from one generator, so that a lost, repeated or swapped piece shows
 * up as a difference. Where a pipe carries more than it can hold, one end works in a second
 * thread, and the order of closing, reading and joining decides whether the test ends at all.
 */
#include "support/files.h"

#include <os/descriptor.h>
#include <os/transfer.h>

#include <gtest/gtest.h>

#include <QFile>

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kChunk = 1 << 16;

struct Pipe
{
    os::Descriptor reader;
    os::Descriptor writer;
};

Pipe makePipe(int flags = 0)
{
    int ends[2];
    // The flags go to both ends, so O_NONBLOCK makes reading and writing alike return at once. On
    // failure both ends are empty descriptors, and the transfer that follows fails.
    if (pipe2(ends, O_CLOEXEC | flags) != 0)
        return {os::Descriptor(), os::Descriptor()};
    return {os::Descriptor(ends[0]), os::Descriptor(ends[1])};
}

// The quotient breaks the period of 256 that index * 7 alone would have. Byte 256 is 1792 + 1,
// stored as 1, and byte 65536 is 5, while byte 0 is 0; a chunk read twice or out of place
// therefore differs.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(static_cast<int>(size), Qt::Uninitialized);
    for (qint64 index = 0; index < size; ++index)
        bytes[static_cast<int>(index)] = static_cast<char>(index * 7 + index / 251);
    return bytes;
}

} // namespace

// A file and a pipe, which gives its bytes in small pieces, read alike: to their end, and no further than the
// limit.
TEST(Transfer, ReadsToTheEndAndNoFurtherThanTheLimit)
{
    const ScratchFolder folder;
    // Nothing, a single byte, both neighbours of a whole chunk, and a size of several chunks with
    // a rest of three bytes.
    for (const qint64 size : {qint64(0), qint64(1), kChunk - 1, kChunk, kChunk + 1, 5 * kChunk + 3}) {
        const QByteArray content = pattern(size);
        for (const bool throughPipe : {false, true}) {
            // Makes a fresh source for each call, since reading uses up a pipe.
            const auto read = [&](qint64 limit) {
                if (!throughPipe) {
                    const os::Descriptor file(
                        open(QFile::encodeName(folder.write("file", content)), O_RDONLY));
                    return os::ReadToEnd(file.get(), limit);
                }
                Pipe pipe = makePipe();
                // The thread owns the writing end, which closes when the thread is done. That
                // close is the end of file that ReadToEnd waits for; an end kept open here would
                // leave it waiting.
                std::thread writer([&, end = std::move(pipe.writer)] {
                    for (qint64 done = 0; done < size; done += 1000)
                        EXPECT_TRUE(os::WriteFully(end.get(), content.constData() + done,
                                                   std::min<qint64>(1000, size - done)));
                });
                // Beyond the limit, one byte more than it is read, which the writer has written by then.
                std::optional<QByteArray> bytes = os::ReadToEnd(pipe.reader.get(), limit);
                // Joined after reading: a writer with more bytes than the pipe holds is blocked
                // until somebody reads them.
                writer.join();
                return bytes;
            };
            SCOPED_TRACE(testing::Message() << size << (throughPipe ? " through a pipe" : " in a file"));
            EXPECT_EQ(read(size), content);
            EXPECT_EQ(read(size + kChunk), content);
            // An empty source has no smaller limit to test.
            if (size > 0) {
                errno = 0;
                // One byte too many refuses the whole content instead of cutting it short.
                EXPECT_EQ(read(size - 1), std::nullopt);
                EXPECT_EQ(errno, EFBIG);
            }
        }
    }
}

TEST(Transfer, ReadsAndWritesAtAnOffsetWithoutMoving)
{
    const ScratchFolder folder;
    const os::Descriptor file(open(QFile::encodeName(folder.write("file", "0123456789")), O_RDWR));
    // Replaces "89", so the file now holds "01234567ab".
    ASSERT_TRUE(os::WriteFully(file.get(), "ab", 2, 8));
    char buffer[8] = {};
    // Eight bytes are asked for at offset 6, but four are left. The short count is the result, not
    // an error.
    EXPECT_EQ(os::ReadFully(file.get(), buffer, sizeof buffer, 6), 4);
    EXPECT_EQ(QByteArray(buffer, 4), "67ab");
    // The transfers with an offset left the file position at 0, which is why the next read,
    // without an offset, begins with "012".
    EXPECT_EQ(lseek(file.get(), 0, SEEK_CUR), 0);
    EXPECT_EQ(os::ReadUpTo(file.get(), 3), "012");
}

// Each loop ends on the first error, with the system's reason, however much was asked.
TEST(Transfer, EndsOnEveryError)
{
    const ScratchFolder folder;
    const QByteArray big = pattern(3 * kChunk);
    const os::Descriptor readOnly(open(QFile::encodeName(folder.write("file", "x")), O_RDONLY));
    const os::Descriptor writeOnly(open(QFile::encodeName(folder.filePath("file")), O_WRONLY));
    const os::Descriptor full(open("/dev/full", O_WRONLY | O_CLOEXEC));
    Pipe abandoned = makePipe();
    // With its reading end gone, the pipe answers a write with EPIPE.
    abandoned.reader = os::Descriptor();
    const os::Descriptor folderItself(open(QFile::encodeName(folder.path()), O_RDONLY | O_DIRECTORY));

    // Writing to the abandoned pipe also raises SIGPIPE, which would end the process by default.
    // Blocked, it stays pending while the write returns its error.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const struct
    {
        int descriptor;
        int error;
    } writes[] = {
        {readOnly.get(), EBADF}, {full.get(), ENOSPC}, {abandoned.writer.get(), EPIPE}, {-1, EBADF}};
    for (const auto& [descriptor, error] : writes) {
        errno = 0;
        EXPECT_FALSE(os::WriteFully(descriptor, big));
        EXPECT_EQ(errno, error) << descriptor;
    }
    // The pending signal has to be taken before the old mask returns, or it would be delivered at
    // that moment. The zero timeout makes the loop stop as soon as none is left.
    const timespec noWait = {};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    for (const auto& [descriptor, error] :
         {std::pair{writeOnly.get(), EBADF}, {folderItself.get(), EISDIR}, {-1, EBADF}}) {
        errno = 0;
        EXPECT_EQ(os::ReadToEnd(descriptor, big.size()), std::nullopt);
        EXPECT_EQ(errno, error) << descriptor;
    }
}

// A descriptor that does not wait is waited for: nothing is lost when the other end is slow.
TEST(Transfer, WaitsForADescriptorThatDoesNotWait)
{
    // Twenty chunks are far more than a pipe holds by default, so the writer finds it full along
    // the way.
    const QByteArray content = pattern(20 * kChunk);
    Pipe pipe = makePipe(O_NONBLOCK);
    std::optional<QByteArray> received;
    std::thread reader(
        [&, end = std::move(pipe.reader)] { received = os::ReadToEnd(end.get(), content.size()); });
    EXPECT_TRUE(os::WriteFully(pipe.writer.get(), content));
    // Closing this end lets the reader see the end of the data; joining first could wait forever.
    pipe.writer = os::Descriptor();
    reader.join();
    EXPECT_EQ(received, content);
}
