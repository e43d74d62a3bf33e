/*
 * Implements a byte stream over a QByteArray, and a helper that reads any IStream to its end. Read
 * and Write work at a shared position and move it through advance; Seek sets it without touching
 * the bytes. MemoryStream leaves AddRef and Release to the wrapper that CreateMemoryStream puts
 * around it.
 */
#include <com/stream.h>

#include <suite/com_object.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// What a QByteArray can still hold.
constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max() - 64;

class MemoryStream : public IStream
{
public:
    explicit MemoryStream(QByteArray content) : m_bytes(std::move(content)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IStream>(this, iid, object);
    }

    HRESULT Read(void* bytes, std::uint32_t count, std::uint32_t* read) override
    {
        if (!bytes)
            return E_POINTER;
        // Past the end the difference is negative and is clamped to 0. With 10 bytes, position 7
        // and a count of 5, it reads 3. A short read still returns S_OK, so callers must look at
        // `read`.
        count = static_cast<std::uint32_t>(std::clamp<std::int64_t>(m_bytes.size() - m_position, 0, count));
        if (count > 0)
            std::memcpy(bytes, m_bytes.constData() + m_position, count);
        return advance(count, read);
    }

    HRESULT Write(const void* bytes, std::uint32_t count, std::uint32_t* written) override
    {
        if (!bytes)
            return E_POINTER;
        if (count > 0) {
            // Grows the content to cover the write but never shrinks it. Writing 5 bytes at
            // position 12 of a 10-byte stream gives 17, with zeros at 10 and 11. If growing fails,
            // the position stays.
            const HRESULT grown = SetSize(std::max<std::int64_t>(m_bytes.size(), m_position + count));
            if (FAILED(grown))
                return grown;
            std::memcpy(m_bytes.data() + m_position, bytes, count);
        }
        return advance(count, written);
    }

    HRESULT Seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* position) override
    {
        const std::int64_t base = origin == SeekOrigin::Start ? 0
                                  : origin == SeekOrigin::End ? m_bytes.size()
                                                              : m_position;
        // Comparing the offset with the room on either side avoids the overflow that `base +
        // offset` could cause. A refused seek leaves the position as it was.
        if (offset < -base || offset > kMaxSize - base)
            return E_INVALIDARG;
        m_position = base + offset;
        if (position)
            *position = m_position;
        return S_OK;
    }

    // Does not move the position, which may therefore lie past the end after shrinking.
    HRESULT SetSize(std::uint64_t size) override
    {
        if (size > kMaxSize)
            return E_OUTOFMEMORY;
        const int growth = static_cast<int>(size) - m_bytes.size();
        if (growth < 0)
            m_bytes.chop(-growth);
        else
            m_bytes.append(growth, '\0');
        return S_OK;
    }

    HRESULT Stat(STATSTG* status) override
    {
        if (!status)
            return E_POINTER;
        status->cbSize = m_bytes.size();
        return S_OK;
    }

private:
    HRESULT advance(std::uint32_t count, std::uint32_t* reported)
    {
        m_position += count;
        if (reported)
            *reported = count;
        return S_OK;
    }

    QByteArray m_bytes;
    std::int64_t m_position = 0; // may lie past the end
};

} // namespace

ComPtr<IStream> CreateMemoryStream(QByteArray content)
{
    return nubo::KComObjectNoLock<MemoryStream>::Create(std::move(content));
}

// Moves the stream's position, and leaves it at the end on success.
std::optional<QByteArray> ReadWholeStream(IStream& stream)
{
    STATSTG status;
    if (FAILED(stream.Seek(0, SeekOrigin::Start, nullptr)) || FAILED(stream.Stat(&status))
        || status.cbSize > kMaxSize)
        return std::nullopt;

    // The buffer is not initialised, so a read that falls short of the stated size must give
    // nothing; its tail would be garbage.
    QByteArray bytes(static_cast<int>(status.cbSize), Qt::Uninitialized);
    std::uint32_t read = 0;
    if (FAILED(stream.Read(bytes.data(), bytes.size(), &read)) || read != status.cbSize)
        return std::nullopt;
    return bytes;
}
