#include "scriptapi/objects/ffi/native_text.h"

#include <QChar>

#include <bit>

namespace {

// A UTF-8 sequence is a lead byte and up to three continuation bytes of six bits each.
constexpr int kMaxContinuations = 3;
constexpr int kContinuationBits = 6;
constexpr unsigned kContinuationMark = 0x80;
constexpr unsigned kContinuationMask = 0x3F;
// These go by the number of continuation bytes.
constexpr unsigned kLeadMark[] = {0x00, 0xC0, 0xE0, 0xF0};
constexpr char32_t kFirstCharacter[] = {0x00, 0x80, 0x800, 0x10000};

constexpr int kSurrogateBits = 10;
constexpr unsigned kSurrogateMask = 0x3FF;
constexpr char16_t kHighSurrogate = 0xD800;
constexpr char16_t kLowSurrogate = 0xDC00;

// A byte that cannot lead a sequence stands for itself.
int continuationsAfter(unsigned char lead)
{
    const int continuations = std::countl_one(lead) - 1;
    return continuations > 0 && continuations <= kMaxContinuations ? continuations : 0;
}

template <class Emit>
void decodeUtf8(std::string_view bytes, Emit emit)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at++]);
        const int continuations = continuationsAfter(lead);
        char32_t character = lead - kLeadMark[continuations];
        for (int taken = 0; taken < continuations; ++taken, ++at)
            character =
                character << kContinuationBits | (at < bytes.size() ? bytes[at] & kContinuationMask : 0);

        if (continuations == kMaxContinuations) {
            character -= kFirstCharacter[kMaxContinuations];
            emit(kHighSurrogate | (character >> kSurrogateBits & kSurrogateMask));
            emit(kLowSurrogate | (character & kSurrogateMask));
        } else {
            emit(character);
        }
    }
}

void appendUtf8(std::string& bytes, char32_t character)
{
    int continuations = kMaxContinuations;
    while (character < kFirstCharacter[continuations])
        --continuations;

    int shift = continuations * kContinuationBits;
    bytes += static_cast<char>(kLeadMark[continuations] | character >> shift);
    while ((shift -= kContinuationBits) >= 0)
        bytes += static_cast<char>(kContinuationMark | (character >> shift & kContinuationMask));
}

} // namespace

vyx_basic_mutable_string Utf8ToU16String(const char* bytes, std::ptrdiff_t length)
{
    if (!bytes)
        return {};
    const std::string_view source = length < 0 ? std::string_view(bytes) : std::string_view(bytes, length);
    if (source.empty())
        return {};

    std::size_t count = 0;
    decodeUtf8(source, [&count](char32_t) { ++count; });

    vyx_basic_mutable_string text;
    text.resize(count, 0, false);
    char16_t* const first = text.detach();
    char16_t* next = first;
    decodeUtf8(source, [&next](char32_t unit) { *next++ = static_cast<char16_t>(unit); });
    text.end_exclusive_writing(first, next - first);
    return text;
}

std::string U16StringToUtf8(QStringView text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        char32_t character = text[at++].unicode();
        if (QChar::isHighSurrogate(character)) {
            const char32_t low = at < text.size() ? text[at++].unicode() : 0;
            character = kFirstCharacter[kMaxContinuations]
                        + ((character & kSurrogateMask) << kSurrogateBits | (low & kSurrogateMask));
        }
        appendUtf8(bytes, character);
    }
    return bytes;
}
