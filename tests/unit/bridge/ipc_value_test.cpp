#include "bridge/ipc/records.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace zybipc;

namespace {

template <class Setter, class... Arguments>
KZybIpcVar made(Setter setter, Arguments... arguments)
{
    KZybIpcVar value;
    (value.*setter)(arguments...);
    return value;
}

QByteArray hexOf(const KZybIpcVar& value)
{
    std::array<std::byte, 256> room;
    const int size = static_cast<int>(WriteRecord(value, room).value_or(0));
    return QByteArray(reinterpret_cast<const char*>(room.data()), size).toHex();
}

std::optional<KZybIpcVar> fromHex(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    KZybIpcVar value;
    return ReadRecord(std::as_bytes(std::span(bytes.begin(), bytes.end())), value) ? std::optional(value)
                                                                                   : std::nullopt;
}

TEST(IpcValue, NumbersConvertAndNothingElseDoes)
{
    EXPECT_EQ(KZybIpcVar(-1).ToUInt64(), ~0ULL);
    EXPECT_EQ(made(&KZybIpcVar::SetShort, -2).ToInt(), -2);
    EXPECT_EQ(made(&KZybIpcVar::SetUInt, ~0U).ToDouble(), 4294967295.0);
    EXPECT_EQ(made(&KZybIpcVar::SetDouble, 0x1p63).ToUInt64(), 1ULL << 63);
    EXPECT_EQ(made(&KZybIpcVar::SetDate, 0x1p32 + 7.9).ToInt(), 7);
    EXPECT_EQ(made(&KZybIpcVar::SetDouble, 1e300).ToShort(), 0);
    EXPECT_TRUE(made(&KZybIpcVar::SetFloat, NAN).ToBool());
    EXPECT_FALSE(KZybIpcVar(ValueType::Handle, 5).ToBool());
    EXPECT_EQ(KZybIpcVar(u"12").ToInt(), 0);
    EXPECT_EQ(KZybIpcVar(ValueType::Object, 5).GetRemoteObject(), 0U);
}

TEST(IpcValue, NothingToStoreChangesNothingAndAMoveEmpties)
{
    KZybIpcVar value(u"text");
    value.SetBytes(nullptr, 5)->SetList(&value, 0);
    EXPECT_EQ(value.Text(), u"text");

    value.SetList(&value, 1);
    value.CopyFrom(value.GetList(nullptr));
    KZybIpcVar target;
    target.Assign(std::move(value));
    EXPECT_EQ(target.Text(), u"text");
    EXPECT_EQ(value.Type(), ValueType::Empty);
}

TEST(IpcRecords, HaveTheirBytes)
{
    const std::pair<KZybIpcVar, const char*> cases[] = {
        {{}, "00000000 0c000000 00000000"},
        {made(&KZybIpcVar::SetShort, -2), "02000000 0a000000 feff"},
        {made(&KZybIpcVar::SetFloat, 1.0F), "08000000 0c000000 0000803f"},
        {made(&KZybIpcVar::SetDate, 2.0), "0a000000 10000000 0000000000000040"},
        {KZybIpcVar(u""), "0b000000 08000000"},
        {made(&KZybIpcVar::SetBytes, "abc", 3), "10000000 0b000000 616263"},
        {{ValueType::RemoteKey, 7}, "12000000 0c000000 07000000"},
        {KZybIpcVar::ListOf({{ValueType::Bool, 1}, KZybIpcVar(u"é")}),
         "0e000000 1f000000 02000000  01000000 09000000 01  0b000000 0a000000 e900"},
    };
    for (const auto& [value, hex] : cases) {
        const QByteArray expected = QByteArray::fromHex(hex).toHex();
        EXPECT_EQ(hexOf(value), expected) << hex;
        EXPECT_EQ(hexOf(fromHex(hex).value()), expected) << hex;
    }
    for (const char* empty : {"0d000000 08000000", "63000000 09000000 ff", "0e000000 0c000000 00000000"})
        EXPECT_EQ(fromHex(empty).value().Type(), ValueType::Empty) << empty;
}

TEST(IpcRecords, SizesCountsAndDepthsAreChecked)
{
    for (const char* hex :
         {"04000000", "04000000 00000000", "04000000 0a000000 0000", "0b000000 ffffffff 4100",
          "0e000000 0c000000 ffffffff", "0e000000 14000000 01000000 04000000 0c000000 01000000"})
        EXPECT_FALSE(fromHex(hex)) << hex;

    KZybIpcVar deep(1);
    std::vector<std::byte> room(4096);
    for (int depth = 0; depth < kMaxListDepth; ++depth)
        deep = KZybIpcVar::ListOf({deep});
    EXPECT_TRUE(WriteRecord(deep, room));
    EXPECT_FALSE(ReadRecord(room, deep, 1));
    EXPECT_FALSE(WriteRecord(KZybIpcVar(u"four"), std::span(room).first(15)));
}

TEST(IpcConversion, TablesTravelAsRowsAndPaddingIsBounded)
{
    const KZybIpcVar rows =
        KZybIpcVar::ListOf({KZybIpcVar::ListOf({KZybIpcVar(1), KZybIpcVar(2), KZybIpcVar(3)}),
                            KZybIpcVar::ListOf({KZybIpcVar(4), KZybIpcVar(5), KZybIpcVar(6)})});
    const KJSVariant table = FromIpcVar(rows).value();
    ASSERT_EQ(SafeArrayGetDim(table.parray), 2U);
    EXPECT_EQ(table.parray->rgsabound[1].cElements, 3U);
    EXPECT_EQ(hexOf(ToIpcVar(table, {}).value()), hexOf(rows));

    std::vector<KZybIpcVar> ragged(10'000);
    ragged[0] = KZybIpcVar::ListOf(ragged);
    EXPECT_FALSE(FromIpcVar(KZybIpcVar::ListOf(ragged)));
}

} // namespace
