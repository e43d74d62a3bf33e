#include <zodar/ipc_value.h>

#include <bit>
#include <limits>

using zybipc::IZybIpcVar;

namespace {

// Toward zero. What the type cannot hold becomes its lowest value.
template <class Integer>
Integer truncated(double number)
{
    constexpr Integer kLowest = std::numeric_limits<Integer>::min();
    constexpr auto kBound = static_cast<double>(kLowest);
    return number >= kBound && number < -kBound ? static_cast<Integer>(number) : kLowest;
}

template <class Item>
const Item* firstOf(std::span<const Item> items, int* count)
{
    if (count && !items.empty())
        *count = static_cast<int>(items.size());
    return items.data();
}

} // namespace

KZybIpcVar::KZybIpcVar(QStringView text)
    : m_type(ValueType::String), m_content(std::u16string(text.utf16(), text.utf16() + text.size()))
{}

KZybIpcVar::KZybIpcVar(KZybIpcVar&& source) noexcept
    : m_type(std::exchange(source.m_type, ValueType::Empty)), m_content(std::exchange(source.m_content, {}))
{}

KZybIpcVar& KZybIpcVar::operator=(KZybIpcVar source) noexcept
{
    m_type = source.m_type;
    m_content = std::move(source.m_content);
    return *this;
}

KZybIpcVar KZybIpcVar::ListOf(std::vector<KZybIpcVar> items)
{
    KZybIpcVar list;
    if (!items.empty()) {
        list.m_type = ValueType::List;
        list.m_content = std::move(items);
    }
    return list;
}

std::uint64_t KZybIpcVar::Bits() const
{
    const auto* const bits = std::get_if<std::uint64_t>(&m_content);
    return bits ? *bits : 0;
}

QStringView KZybIpcVar::Text() const
{
    const auto* const text = std::get_if<std::u16string>(&m_content);
    return text ? QStringView(*text) : QStringView();
}

std::span<const std::byte> KZybIpcVar::Bytes() const
{
    const auto* const bytes = std::get_if<std::vector<std::byte>>(&m_content);
    return bytes ? *bytes : std::span<const std::byte>();
}

std::span<const KZybIpcVar> KZybIpcVar::Items() const
{
    const auto* const items = std::get_if<std::vector<KZybIpcVar>>(&m_content);
    return items ? *items : std::span<const KZybIpcVar>();
}

std::int32_t KZybIpcVar::ToInt() const
{
    return m_type == ValueType::Float ? truncated<std::int32_t>(ToDouble())
                                      : static_cast<std::int32_t>(ToInt64());
}

std::int64_t KZybIpcVar::ToInt64() const
{
    switch (m_type) {
    case ValueType::Bool:
        return Bits() != 0;
    case ValueType::Short:
        return static_cast<std::int16_t>(Bits());
    case ValueType::Int:
        return static_cast<std::int32_t>(Bits());
    case ValueType::UShort:
    case ValueType::UInt:
    case ValueType::Int64:
    case ValueType::UInt64:
        return static_cast<std::int64_t>(Bits());
    default:
        return isReal() ? truncated<std::int64_t>(ToDouble()) : 0;
    }
}

std::uint64_t KZybIpcVar::ToUInt64() const
{
    constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

    if (isReal() && ToDouble() >= kTopBit)
        return truncated<std::int64_t>(ToDouble() - kTopBit) | kTopBit;
    return ToInt64();
}

float KZybIpcVar::ToFloat() const
{
    if (isReal())
        return static_cast<float>(ToDouble());
    return m_type == ValueType::UInt64 ? static_cast<float>(Bits()) : static_cast<float>(ToInt64());
}

double KZybIpcVar::ToDouble() const
{
    if (m_type == ValueType::Float)
        return std::bit_cast<float>(static_cast<std::uint32_t>(Bits()));
    if (isReal())
        return std::bit_cast<double>(Bits());
    return m_type == ValueType::UInt64 ? static_cast<double>(Bits()) : static_cast<double>(ToInt64());
}

const std::byte* KZybIpcVar::GetBytes(int* size) const
{
    return firstOf(Bytes(), size);
}

const KZybIpcVar* KZybIpcVar::GetList(int* count) const
{
    return firstOf(Items(), count);
}

IZybIpcVar* KZybIpcVar::SetShort(std::int16_t value)
{
    return set({ValueType::Short, static_cast<std::uint16_t>(value)});
}

IZybIpcVar* KZybIpcVar::SetInt64(std::int64_t value)
{
    return set({ValueType::Int64, static_cast<std::uint64_t>(value)});
}

IZybIpcVar* KZybIpcVar::SetFloat(float value)
{
    return set({ValueType::Float, std::bit_cast<std::uint32_t>(value)});
}

IZybIpcVar* KZybIpcVar::SetDouble(double value)
{
    return set({ValueType::Double, std::bit_cast<std::uint64_t>(value)});
}

IZybIpcVar* KZybIpcVar::SetDate(double value)
{
    return set({ValueType::Date, std::bit_cast<std::uint64_t>(value)});
}

IZybIpcVar* KZybIpcVar::SetString(const char16_t* text, int length)
{
    return set(KZybIpcVar(text && length >= 0 ? QStringView(text, length) : QStringView(text)));
}

IZybIpcVar* KZybIpcVar::SetList(const KZybIpcVar* items, int count)
{
    return items && count > 0 ? set(ListOf({items, items + count})) : this;
}

IZybIpcVar* KZybIpcVar::SetBytes(const void* bytes, int size)
{
    if (bytes && size > 0) {
        const auto* const first = static_cast<const std::byte*>(bytes);
        m_content = std::vector(first, first + size);
        m_type = ValueType::Bytes;
    }
    return this;
}
