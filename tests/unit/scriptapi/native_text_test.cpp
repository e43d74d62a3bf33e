/*
 * Checks the conversions between UTF-8 and UTF-16, and the mutable string used for native calls.
 * The conversions accept any input, so the tables fix what damaged text turns into. The string is
 * first tested at its limits and then compared with std::u16string over a long random run of
 * edits, in which several strings may share their text.
 */
#include "scriptapi/objects/ffi/native_text.h"

#include <gtest/gtest.h>

#include <random>

using namespace std::literals;
using String = vyx_basic_mutable_string;

TEST(NativeText, DecodesAnyBytes)
{
    // A stray byte becomes the unit of the same value. A sequence that is cut off counts its
    // missing bits as zero: C3 alone gives 3 << 6, which is C0, and F0 9F gives 1F000, the pair
    // D83C DC00. The overlong C0 80 is read as a zero.
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"", u""},
        {"a\0b"sv, u"a\0b"sv},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"é€😀"},
        {"\x80\xFF", u"\x80\xFF"},
        {"a\xC3", u"a\xC0"},
        {"\xF0\x9F", u"\xD83C\xDC00"},
        {"\xC0\x80", u"\0"sv},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_TRUE(Utf8ToU16String(bytes.data(), std::ssize(bytes)).view() == text)
            << testing::PrintToString(bytes);
    // Without a length the text ends at its first zero, and a null pointer is an empty text.
    EXPECT_EQ(Utf8ToU16String("ab\0c").size(), 2);
    EXPECT_EQ(Utf8ToU16String(nullptr).size(), 0);
}

TEST(NativeText, EncodesAnyUnits)
{
    // Both sides of the steps from one byte to two and from two to three, then a pair that takes
    // four.
    EXPECT_EQ(U16StringToUtf8(u"\x7F\x80\x7FF\x800\xFFFF😀"),
              "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x9F\x98\x80");
    EXPECT_EQ(U16StringToUtf8(u"\xDC00"), "\xED\xB0\x80");
    // A high half with nothing after it is encoded as if DC00 followed: U+1F400.
    EXPECT_EQ(U16StringToUtf8(u"\xD83D"), "\xF0\x9F\x90\x80");
}

TEST(MutableString, MovesToTheHeapAtSevenUnitsAndRefusesBadPlaces)
{
    static_assert(sizeof(String) == 16);
    // Six units fit inside the object of 16 bytes; the seventh needs a buffer of its own.
    EXPECT_FALSE(String(u"123456", 6).exclusive());
    EXPECT_TRUE(String(u"1234567", 7).exclusive());
    EXPECT_EQ(String(u"1234567", 7).capacity(), 7);

    String text(u"abc", 3);
    // Position 3 is the end of the text and valid in itself, but there is nothing to erase.
    // Position 4 is refused whatever the count.
    EXPECT_THROW(text.erase(3, 1), std::out_of_range);
    EXPECT_THROW(text.erase(4, -1), std::out_of_range);
    EXPECT_THROW(text.insert(4, 1, u'x'), std::out_of_range);
    EXPECT_THROW(text.grow(0x7FFFFFFF), std::overflow_error);
    // Writing is ended here without having been begun. In the next line detach supplies a pointer
    // that is accepted, but four units are more than the text has.
    EXPECT_THROW(text.end_exclusive_writing(text.data(), 1), std::logic_error);
    EXPECT_THROW(text.end_exclusive_writing(text.detach(), 4), std::out_of_range);
}

TEST(MutableString, EditsLikeAPlainStringAndLeavesItsCopiesAlone)
{
    // A fixed seed, so that a failing step can be repeated.
    std::mt19937 random(1);
    // All four begin with the same borrowed literal, which an edit must copy before changing.
    std::vector<std::pair<String, std::u16string>> strings(4,
                                                           {String::borrowed(u"read-only", 9), u"read-only"});
    for (int step = 0; step < 5000; ++step) {
        auto& [text, model] = strings[random() % strings.size()];
        // Up to and including the end, while the count stops at the end: with 9 units and position
        // 9 it is 0. These edits are therefore valid ones.
        const std::size_t position = random() % (model.size() + 1);
        const std::size_t count = random() % (model.size() - position + 1);
        const auto unit = static_cast<char16_t>(u'a' + step % 26);
        switch (random() % 5) {
        case 0:
            text.insert(position, step % 5, unit);
            model.insert(position, step % 5, unit);
            break;
        case 1:
            text.erase(position, static_cast<std::ptrdiff_t>(count));
            model.erase(position, count);
            break;
        case 2:
            // Lengths from 0 to 19 cross the limit of six units in both directions.
            text.resize(step % 20, unit);
            model.resize(step % 20, unit);
            break;
        case 3:
            text = String(model.data(), model.size());
            break;
        default:
            // Shares the text of another string, or assigns a string to itself.
            std::tie(text, model) = strings[random() % strings.size()];
        }
        // Looks at all four, since an edit that reached a shared buffer would show in another
        // string. Comparing data() as well requires a zero right after the text.
        for (const auto& [each, expected] : strings)
            ASSERT_TRUE(each.view() == expected && each.data() == expected) << "step " << step;
    }
}
