/*
 * Checks who owns what a KJSVariant points to while it is copied, assigned, converted, cleared and
 * moved. Text set by assignment is owned and can be shared between copies; a pointer put directly
 * into the fields is merely borrowed. Many checks compare addresses as well as contents, since
 * equal text alone would not tell sharing from duplication.
 */
#include "support/printers.h"

#include <com/stream.h>
#include <zodar/script_value.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

KJSVariant text(const char16_t* units)
{
    KJSVariant value;
    value = units;
    return value;
}

// Writes the fields directly and sets no owner, so the data must outlive the value.
KJSVariant engineValue(VARTYPE kind, void* data)
{
    KJSVariant value;
    value.vt = kind;
    value.byref = data;
    return value;
}

} // namespace

TEST(ScriptValue, CopiesShareOwnedTextAndDuplicateBorrowedText)
{
    // Optional, so that the source can be destroyed while its copy is still in use.
    std::optional<KJSVariant> source = text(u"abc");
    KJSVariant copy = *source;
    EXPECT_EQ(copy.bstrVal, source->bstrVal);
    source.reset();
    EXPECT_EQ(copy.ToQString(), "abc");

    // An owner that was left over from another value does not make the text shared.
    const UniqueBstr borrowed = MakeBstr(QStringView(u"a\0b", 3));
    KJSVariant borrower = engineValue(VT_BSTR, borrowed.get());
    // Sets an owner that has nothing to do with the text. The copy must still duplicate, or it
    // would point into a string that it does not keep alive.
    borrower.SetOwned(nullptr, [](void*) {});
    copy = borrower;
    EXPECT_NE(copy.bstrVal, borrowed.get());
    // The length is kept, including the zero in the middle, so the text was not copied up to its
    // first zero.
    EXPECT_EQ(copy.ToStringView().size(), 3);
}

TEST(ScriptValue, SurvivesBeingAssignedFromItself)
{
    KJSVariant value = text(u"abcd");
    KJSVariant& same = value;
    value = same;
    value = std::move(same);
    // The new text lies inside the old one. It has to be copied before the old one is released.
    value = value.ToString() + 1;
    EXPECT_EQ(value.ToQString(), "bcd");

    // The temporary pointer is gone after this statement, so the value must hold its own
    // reference. Setting the same object again must not drop that last reference first.
    value.SetObject(CreateMemoryStream().get());
    value.SetObject(value.ToUnknown());
    EXPECT_TRUE(Query<IStream>(value.ToUnknown()));
}

TEST(ScriptValue, CopiesArraysDeeply)
{
    KJSVariant source;
    source.SetArray(UniqueSafeArray(SafeArrayCreateVector(VT_I4, 0, 1)));
    source.vt = VT_SAFEARRAY;
    const KJSVariant copy = source;
    // Writes through the copy's pointer; the source still shows the zero that a new array starts
    // with.
    SafeArrayElements<std::int32_t>(copy.parray)[0] = 1;
    EXPECT_EQ(SafeArrayElements<std::int32_t>(source.parray)[0], 0);
}

TEST(ScriptValue, ConvertsInPlaceOrNotAtAll)
{
    KJSVariant number = text(u"12");
    // Asking for a number changes the value itself, as its kind shows afterwards.
    EXPECT_EQ(number.ToI4(), 12);
    EXPECT_EQ(number.vt, VT_I4);

    KJSVariant word = text(u"abc");
    // A failed conversion gives 0 and leaves the text in place for the checks that follow.
    EXPECT_EQ(word.ToI4(), 0);
    EXPECT_FALSE(word.ToBool() || word.ToUnknown() || word.CanCoerceTo(VT_SAFEARRAY));
    EXPECT_EQ(word.ToQString(), "abc");

    EXPECT_EQ(text(nullptr).ToString(), nullptr);
    // The two bytes C3 BC are UTF-8 for one letter.
    char narrow[] = "gr\xC3\xBCn";
    EXPECT_EQ(engineValue(VT_LPSTR, narrow).ToQString(), u"grün");

    // A length that cannot be allocated must be refused before the source, a single zero unit, is
    // read. The value then carries the error instead of its text.
    word.AssignString(u"", 0xFFFFFFFF);
    EXPECT_EQ(word.vt, VT_ERROR);
    EXPECT_EQ(word.scode, E_OUTOFMEMORY);
}

TEST(ScriptValue, EngineKindsKeepTheirPointerAndAreNeverConverted)
{
    char16_t units[] = u"7";
    for (VARTYPE kind = EngineKind::First; kind <= EngineKind::Last; ++kind) {
        SCOPED_TRACE(kind);
        const KJSVariant source = engineValue(kind, units);
        KJSVariant copy = source;
        EXPECT_EQ(copy.byref, units);
        EXPECT_FALSE(copy.CanCoerceTo(VT_I4) || copy.IsInteger() || copy.IsFloat() || copy.IsString());
        EXPECT_EQ(copy.CanCoerceTo(VT_BSTR), kind == EngineKind::Text);
        // The text kind hands out the very pointer that it was given, without a copy.
        EXPECT_EQ(copy.ToString(), kind == EngineKind::Text ? units : nullptr);
        EXPECT_EQ(copy.vt, kind);
    }
}

TEST(ScriptValue, OnlySomeKindsDropTheirOwnerWhenCleared)
{
    for (const VARTYPE kind : {EngineKind::First, EngineKind::OwnedA}) {
        // Declared outside the block, so that it can be read after the value is destroyed.
        int freed = 0;
        {
            KJSVariant value = engineValue(kind, &freed);
            value.SetOwned(&freed, [](void* count) { ++*static_cast<int*>(count); });
            value.Clear();
            // One kind releases its owner on Clear, the other keeps it until its destructor runs.
            // Either way the count ends at one, so nothing is leaked or freed twice.
            EXPECT_EQ(freed, kind == EngineKind::OwnedA);
        }
        EXPECT_EQ(freed, 1);
    }
}

TEST(ScriptValue, MovesIntoAndOutOfPlainVariants)
{
    KJSVariant value = text(u"abc");
    ScopedVariant plain;
    value.MoveToVariant(&plain);
    EXPECT_EQ(value.vt, VT_EMPTY);
    const char16_t* const handed = plain.bstrVal;
    value.MoveFrom(plain);
    // The same address comes back, so the text was handed over both ways without being copied.
    EXPECT_EQ(value.ToString(), handed);
    EXPECT_EQ(plain.vt, VT_EMPTY);

    // The last of the 13 numbers is set too, so the comparison fails if the end of the block is
    // not carried over.
    std::int32_t block[13] = {3, 5};
    block[12] = 99;
    // The source borrows the array on the stack, so the plain variant must receive a copy on the
    // heap. The test owns that copy and releases it with std::free.
    engineValue(EngineKind::DataBlock, block).MoveToVariant(&plain);
    EXPECT_EQ(std::memcmp(plain.byref, block, sizeof block), 0);
    std::free(plain.byref);
}
