#pragma once

#include <com/export.h>
#include <com/result.h>

#include <array>
#include <cstdint>
#include <string_view>

// Identifies an interface. Each interface holds its own as the constant `kIid`.
struct IID
{
    constexpr IID() = default;

    // From the form "6CA4820B-918E-4C9F-80AF-3F45B11F5E60"; any other text does not compile.
    consteval explicit IID(std::string_view text)
    {
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        std::size_t count = 0;
        for (const char character : text) {
            if (character == '-')
                continue;
            std::uint8_t& byte = bytes.at(count++ / 2);
            byte = static_cast<std::uint8_t>(byte * 16 + kDigits.find(kDigits.at(kDigits.find(character))));
        }
        if (count != 2 * bytes.size())
            throw "an interface identifier has 32 digits";
    }

    bool operator==(const IID&) const = default;

    std::array<std::uint8_t, 16> bytes{};
};

// The base of every reference-counted object. Hold one in a ComPtr.
struct IUnknown
{
    static constexpr IID kIid{"00000000-0000-0000-C000-000000000046"};

    // On success the caller owns a reference to `*object`; otherwise `*object` is null.
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// QueryInterface for an object that offers the listed interfaces. IUnknown is answered through the first.
template <class Primary, class... Others, class Object>
HRESULT AnswerQuery(Object* object, const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;

    const auto offer = [&]<class Interface>(Interface* candidate) {
        if (iid != Interface::kIid)
            return false;
        candidate->AddRef();
        *out = candidate;
        return true;
    };
    Primary* const primary = object;
    const bool found = offer(primary) || offer(static_cast<IUnknown*>(primary))
                       || (offer(static_cast<Others*>(object)) || ...);
    return found ? S_OK : E_NOINTERFACE;
}
