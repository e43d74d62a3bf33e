/*
 * Checks the Automation building blocks: conversion between variant types, safe arrays and the
 * stream in memory. Conversions go from text through the source type to the target type and back
 * to text, so a single table can state its outcomes as strings. The remaining tests look at
 * ownership and limits: what a failed call leaves behind, whether a copy lives on without its
 * source, and what happens outside the bounds.
 */
#include "support/printers.h"

#include <com/safe_array.h>
#include <com/stream.h>

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Reads `text` as a value of `from`, converts that to `to`, and prints the outcome.
QString converted(const QString& text, VARTYPE from, VARTYPE to)
{
    // The variant takes over the string from release(), and each step then converts it in place,
    // with the same variant as source and target. A failure in any of the three steps ends the
    // chain and is the outcome.
    ScopedVariant value;
    value.vt = VT_BSTR;
    value.bstrVal = MakeBstr(text).release();
    for (const VARTYPE type : {from, to, VT_BSTR}) {
        if (const HRESULT result = VariantChangeType(&value, &value, type); FAILED(result))
            return result == DISP_E_OVERFLOW ? "overflow" : "mismatch";
    }
    return BstrView(value.bstrVal).toString();
}

} // namespace

TEST(VariantChangeType, FollowsAutomationInAnyLocale)
{
    // Halves round to the even neighbour: 0.5 gives 0, 1.5 gives 2, and 2147483647.5 would give
    // 2147483648, one too many for VT_I4. True is -1, which is 255 in an unsigned byte. Dates
    // count days from 12/30/1899, and the fraction runs forward even below zero: -1.25 is the day
    // before, at 06:00. 36525.999999 is less than a tenth of a second short of midnight and
    // becomes the next day, printed without a time.
    const struct
    {
        const char* text;
        VARTYPE from, to;
        const char* expected;
    } cases[] = {
        {"0.5", VT_R8, VT_I4, "0"},
        {"1.5", VT_R8, VT_I4, "2"},
        {"-2.5", VT_R8, VT_I2, "-2"},
        {"2147483647.4", VT_R8, VT_I4, "2147483647"},
        {"2147483647.5", VT_R8, VT_I4, "overflow"},
        {"-1", VT_I4, VT_UI4, "overflow"},
        {"256", VT_I4, VT_UI1, "overflow"},
        {"9223372036854775808", VT_R8, VT_I8, "overflow"},
        {"-9223372036854775807", VT_BSTR, VT_I8, "-9223372036854775807"},
        {"18446744073709551615", VT_BSTR, VT_UI8, "18446744073709551615"},
        {"1e39", VT_R8, VT_R4, "overflow"},
        {"1e999", VT_BSTR, VT_R8, "overflow"},
        {"1e-999", VT_BSTR, VT_R8, "0"},
        {" +1,234.5E1 ", VT_BSTR, VT_R8, "12345"},
        {"&HFF", VT_BSTR, VT_I4, "255"},
        {"", VT_BSTR, VT_I4, "mismatch"},
        {"12abc", VT_BSTR, VT_I4, "mismatch"},
        {"nan", VT_BSTR, VT_R8, "mismatch"},
        {"0.30000000000000004", VT_R8, VT_BSTR, "0.3"},
        {"123456789012345678", VT_R8, VT_BSTR, "1.23456789012346E+17"},
        {"0.1", VT_R4, VT_BSTR, "0.1"},
        {"True", VT_BOOL, VT_I4, "-1"},
        {"true", VT_BOOL, VT_UI1, "255"},
        {"0.1", VT_R8, VT_BOOL, "-1"},
        {"maybe", VT_BSTR, VT_BOOL, "mismatch"},
        {"1", VT_EMPTY, VT_I4, "0"},
        {"1", VT_NULL, VT_I4, "mismatch"},
        {"1", VT_I4, VT_UNKNOWN, "mismatch"},
        {"2.75", VT_R8, VT_DATE, "01/01/1900 18:00:00"},
        {"-1.25", VT_R8, VT_DATE, "12/29/1899 06:00:00"},
        {"0.5", VT_R8, VT_DATE, "12:00:00"},
        {"36525.999999", VT_R8, VT_DATE, "01/01/2000"},
        {"3000000", VT_R8, VT_DATE, "overflow"},
        {"2000-01-01T06:00", VT_DATE, VT_R8, "36526.25"},
        {"1/1/2000 12:00 AM", VT_DATE, VT_R8, "36526"},
        {"2/30/2000", VT_BSTR, VT_DATE, "mismatch"},
    };
    // German writes a decimal comma, so a conversion that followed the default locale would give
    // "0,3" for "0.3".
    QLocale::setDefault(QLocale::German);
    for (const auto& each : cases)
        EXPECT_EQ(converted(each.text, each.from, each.to), each.expected) << each.text;
    // The default is shared by the whole process. The checks above do not leave the function when
    // they fail, so this line is still reached.
    QLocale::setDefault(QLocale::c());
}

TEST(VariantChangeType, FollowsReferencesButNotInCircles)
{
    // Two references lead to the number, outer to inner to 7.5, which rounds to 8.
    double number = 7.5;
    VARIANT inner;
    inner.vt = VT_BYREF | VT_R8;
    inner.byref = &number;
    VARIANT outer;
    outer.vt = VT_BYREF | VT_VARIANT;
    outer.pvarVal = &inner;

    ScopedVariant result;
    ASSERT_EQ(VariantChangeType(&result, &outer, VT_I4), S_OK);
    EXPECT_EQ(result.lVal, 8);

    // A variant that refers to itself has no value at its end, so following it must stop with an
    // error. The result keeps its earlier 8.
    outer.pvarVal = &outer;
    EXPECT_EQ(VariantChangeType(&result, &outer, VT_I4), E_INVALIDARG);
    EXPECT_EQ(result.lVal, 8);
}

TEST(SafeArray, CopiesDeeplyAndKeepsItsBounds)
{
    // A bound is a count and a lowest index: the first dimension runs from 1 to 2, the second from
    // -1 to 1. {2, 1} is thus the last element.
    const SAFEARRAYBOUND bounds[] = {{2, 1}, {3, -1}};
    UniqueSafeArray array(SafeArrayCreate(VT_BSTR, 2, bounds));
    const std::int32_t last[] = {2, 1};
    ScopedVariant element;
    element.vt = VT_I4;
    element.lVal = 42;
    // The element is a number and the array holds strings, so storing it converts 42 to "42".
    ASSERT_EQ(SafeArrayPutElement(array.get(), last, &element), S_OK);

    SAFEARRAY* copied = nullptr;
    ASSERT_EQ(SafeArrayCopy(array.get(), &copied), S_OK);
    // Frees the original array. What is read from here on must belong to the copy.
    array.reset(copied);
    ASSERT_EQ(SafeArrayGetElement(array.get(), last, &element), S_OK);
    EXPECT_EQ(printable(element.bstrVal), "42");
    EXPECT_EQ(printable(SafeArrayElements<BSTR>(array.get()).back()), "42");

    // One step outside at either end of either dimension.
    for (const auto& outside : {std::array{0, 0}, {3, 0}, {1, 2}, {1, -2}})
        EXPECT_EQ(SafeArrayGetElement(array.get(), outside.data(), &element), DISP_E_BADINDEX);
    // 65536 times 65536 is 2^32, which would wrap to 0 in 32 bits; creation must fail instead of
    // allocating too little.
    const SAFEARRAYBOUND huge[] = {{1U << 16, 0}, {1U << 16, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_UI1, 2, huge), nullptr);
}

TEST(MemoryStream, FillsGapsAndReadsShortAtItsEnd)
{
    const ComPtr<IStream> stream = CreateMemoryStream("ab");
    // Two beyond the end of "ab" is position 4. Writing there makes the stream six bytes long,
    // with zeros at 2 and 3.
    ASSERT_EQ(stream->Seek(2, SeekOrigin::End, nullptr), S_OK);
    ASSERT_EQ(stream->Write("cd", 2, nullptr), S_OK);
    EXPECT_EQ(ReadWholeStream(*stream), QByteArray("ab\0\0cd", 6));

    // Seven back lies before the start from any place within six bytes.
    EXPECT_EQ(stream->Seek(-7, SeekOrigin::Current, nullptr), E_INVALIDARG);
    stream->SetSize(1);
    char bytes[4];
    // Not zero beforehand, so the 0 expected below must have been stored by Read. Finding nothing
    // past the new end still counts as success.
    std::uint32_t read = 1;
    EXPECT_EQ(stream->Read(bytes, sizeof bytes, &read), S_OK);
    EXPECT_EQ(read, 0);
}
