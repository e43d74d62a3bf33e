#pragma once

// The values that travel between the processes of the suite.

#include <zodar/script_value.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

class KZybIpcVar;

namespace zybipc {

enum class ValueType : std::uint32_t {
    Empty = 0,
    Bool = 1,
    Short = 2,
    UShort = 3,
    Int = 4,
    UInt = 5,
    Int64 = 6,
    UInt64 = 7,
    Float = 8,
    Double = 9,
    Date = 10,
    String = 11,
    Handle = 12,
    Any = 13, // only in a type description; no value has it
    List = 14,
    Bytes = 16,
    Object = 17,    // the serving side's handle of one of its objects
    RemoteKey = 18, // its handle of a describer or an invoker
};

// The To… getters convert among booleans, numbers and dates. A getter that does not fit the value's type
// answers zero or null. Setters copy what they are given, and answer this value.
struct IZybIpcVar
{
    virtual ValueType Type() const = 0;
    virtual bool ToBool() const = 0;
    virtual std::int16_t ToShort() const = 0;
    virtual std::int32_t ToInt() const = 0;
    virtual std::int64_t ToInt64() const = 0;
    virtual std::uint16_t ToUShort() const = 0;
    virtual std::uint32_t ToUInt() const = 0;
    virtual std::uint64_t ToUInt64() const = 0;
    virtual float ToFloat() const = 0;
    virtual double ToDouble() const = 0;
    virtual const char16_t* GetString() const = 0;
    virtual std::uint32_t GetHandle() const = 0;
    virtual std::uint32_t GetObject() const = 0;
    virtual std::uint32_t GetRemoteObject() const = 0;
    // `size` and `count` may be null.
    virtual const std::byte* GetBytes(int* size) const = 0;
    virtual const KZybIpcVar* GetList(int* count) const = 0;

    // Null gives the empty value.
    virtual IZybIpcVar* CopyFrom(const KZybIpcVar* source) = 0;
    virtual IZybIpcVar* SetBool(bool value) = 0;
    virtual IZybIpcVar* SetShort(std::int16_t value) = 0;
    virtual IZybIpcVar* SetUShort(std::uint16_t value) = 0;
    virtual IZybIpcVar* SetInt(std::int32_t value) = 0;
    virtual IZybIpcVar* SetUInt(std::uint32_t value) = 0;
    virtual IZybIpcVar* SetInt64(std::int64_t value) = 0;
    virtual IZybIpcVar* SetUInt64(std::uint64_t value) = 0;
    virtual IZybIpcVar* SetFloat(float value) = 0;
    virtual IZybIpcVar* SetDouble(double value) = 0;
    virtual IZybIpcVar* SetDate(double value) = 0;
    virtual IZybIpcVar* SetHandle(std::uint32_t value) = 0;
    // A negative length: up to the first zero.
    virtual IZybIpcVar* SetString(const char16_t* text, int length) = 0;
    // There is no empty list and no empty buffer: with nothing to store, these two change nothing.
    virtual IZybIpcVar* SetList(const KZybIpcVar* items, int count) = 0;
    virtual IZybIpcVar* SetBytes(const void* bytes, int size) = 0;
    virtual IZybIpcVar* SetObject(std::uint32_t value) = 0;
    virtual IZybIpcVar* SetRemoteObject(std::uint32_t value) = 0;

protected:
    ~IZybIpcVar() = default;
};

// The items lie one after another, and belong to the list until it changes. An index must be below Count().
struct IZybIpcVarList
{
    virtual KZybIpcVar* Item(int index) = 0;
    virtual const KZybIpcVar* Item(int index) const = 0;
    virtual int Count() = 0;
    virtual int Count() const = 0;

protected:
    ~IZybIpcVarList() = default;
};

} // namespace zybipc

// Copies are deep; a value that was moved from is empty.
class ZODAR_API KZybIpcVar final : public zybipc::IZybIpcVar
{
public:
    using ValueType = zybipc::ValueType;

    KZybIpcVar() = default;
    // A value of fixed size, from the bits of its representation.
    KZybIpcVar(ValueType type, std::uint64_t bits) : m_type(type), m_content(bits) {}
    explicit KZybIpcVar(std::int32_t number) : KZybIpcVar(ValueType::Int, static_cast<std::uint32_t>(number))
    {}
    explicit KZybIpcVar(QStringView text);
    KZybIpcVar(const KZybIpcVar&) = default;
    KZybIpcVar(KZybIpcVar&& source) noexcept;
    KZybIpcVar& operator=(KZybIpcVar source) noexcept;

    // Without items, the empty value.
    static KZybIpcVar ListOf(std::vector<KZybIpcVar> items);

    void Clear() { *this = {}; }
    void Assign(KZybIpcVar&& source) { *this = std::move(source); }

    // Each is zero or empty for a value of another kind. Text() keeps zero units.
    std::uint64_t Bits() const;
    QStringView Text() const;
    std::span<const std::byte> Bytes() const;
    std::span<const KZybIpcVar> Items() const;

    ValueType Type() const override { return m_type; }
    bool ToBool() const override { return ToDouble() != 0; }
    std::int16_t ToShort() const override { return static_cast<std::int16_t>(ToInt()); }
    std::int32_t ToInt() const override;
    std::int64_t ToInt64() const override;
    std::uint16_t ToUShort() const override { return static_cast<std::uint16_t>(ToInt()); }
    std::uint32_t ToUInt() const override { return static_cast<std::uint32_t>(ToInt64()); }
    std::uint64_t ToUInt64() const override;
    float ToFloat() const override;
    double ToDouble() const override;
    const char16_t* GetString() const override { return Text().utf16(); }
    std::uint32_t GetHandle() const override { return wordOf(ValueType::Handle); }
    std::uint32_t GetObject() const override { return wordOf(ValueType::Object); }
    std::uint32_t GetRemoteObject() const override { return wordOf(ValueType::RemoteKey); }
    const std::byte* GetBytes(int* size) const override;
    const KZybIpcVar* GetList(int* count) const override;

    IZybIpcVar* CopyFrom(const KZybIpcVar* source) override { return set(source ? *source : KZybIpcVar()); }
    IZybIpcVar* SetBool(bool value) override { return set({ValueType::Bool, value}); }
    IZybIpcVar* SetShort(std::int16_t value) override;
    IZybIpcVar* SetUShort(std::uint16_t value) override { return set({ValueType::UShort, value}); }
    IZybIpcVar* SetInt(std::int32_t value) override { return set(KZybIpcVar(value)); }
    IZybIpcVar* SetUInt(std::uint32_t value) override { return set({ValueType::UInt, value}); }
    IZybIpcVar* SetInt64(std::int64_t value) override;
    IZybIpcVar* SetUInt64(std::uint64_t value) override { return set({ValueType::UInt64, value}); }
    IZybIpcVar* SetFloat(float value) override;
    IZybIpcVar* SetDouble(double value) override;
    IZybIpcVar* SetDate(double value) override;
    IZybIpcVar* SetHandle(std::uint32_t value) override { return set({ValueType::Handle, value}); }
    IZybIpcVar* SetString(const char16_t* text, int length) override;
    IZybIpcVar* SetList(const KZybIpcVar* items, int count) override;
    IZybIpcVar* SetBytes(const void* bytes, int size) override;
    IZybIpcVar* SetObject(std::uint32_t value) override { return set({ValueType::Object, value}); }
    IZybIpcVar* SetRemoteObject(std::uint32_t value) override { return set({ValueType::RemoteKey, value}); }

private:
    IZybIpcVar* set(KZybIpcVar value) { return &(*this = std::move(value)); }
    std::uint32_t wordOf(ValueType type) const { return m_type == type ? Bits() : 0; }
    bool isReal() const { return m_type >= ValueType::Float && m_type <= ValueType::Date; }

    ValueType m_type = ValueType::Empty;
    std::variant<std::uint64_t, std::u16string, std::vector<KZybIpcVar>, std::vector<std::byte>> m_content;
};

class KZybIpcVarList final : public zybipc::IZybIpcVarList
{
public:
    explicit KZybIpcVarList(int count = 0) : m_items(count) {}
    KZybIpcVarList(std::initializer_list<KZybIpcVar> items) : m_items(items) {}

    KZybIpcVar* Item(int index) override { return m_items.data() + index; }
    const KZybIpcVar* Item(int index) const override { return m_items.data() + index; }
    int Count() override { return static_cast<int>(m_items.size()); }
    int Count() const override { return static_cast<int>(m_items.size()); }
    std::span<const KZybIpcVar> Items() const { return m_items; }

    void Append(KZybIpcVar value) { m_items.push_back(std::move(value)); }
    void Resize(int count) { m_items.resize(count); }
    void Assign(KZybIpcVarList&& source) { m_items = std::exchange(source.m_items, {}); }
    void CopyAssign(const KZybIpcVarList& source) { m_items = source.m_items; }

private:
    std::vector<KZybIpcVar> m_items;
};

namespace zybipc {

// Between script values and these. An array is a list, and one of two dimensions a list of rows; rows come
// back padded to the longest. What has no counterpart becomes the empty value. Nothing is answered for an
// object that is refused, and for a value that is too deep or too large.
using ObjectEncoder = std::function<std::optional<KZybIpcVar>(IUnknown& object)>;
using ObjectDecoder = std::function<IUnknown*(std::uint32_t handle)>; // lends the object; null refuses

// Why nothing was answered for a value.
enum class IpcRefusal { NotPlain, TooDeep };

ZODAR_API std::optional<KZybIpcVar> ToIpcVar(const VARIANT& value, const ObjectEncoder& encodeObject,
                                             IpcRefusal* refusal = nullptr);
// Without a decoder, objects have no counterpart.
ZODAR_API std::optional<KJSVariant> FromIpcVar(const KZybIpcVar& value,
                                               const ObjectDecoder& decodeObject = {});

// The same for the types that a member declares.
ZODAR_API ValueType ToTypeTag(VARTYPE type);
ZODAR_API VARTYPE FromTypeTag(ValueType tag);

} // namespace zybipc
