#include "script/property_list.h"
#include "scriptapi/core/argument_check.h"
#include "scriptapi/core/error_text.h"
#include "support/printers.h"

#include <zodar/api_service.h>
#include <zodar/member_table.h>

#include <gtest/gtest.h>

namespace {

KJSVariant text(const char16_t* content)
{
    KJSVariant value;
    return value = content;
}

KJSVariant typed(VARTYPE type, std::int64_t content = 0)
{
    KJSVariant value;
    value.SetInt(content, type);
    return value;
}

// The refusal's text, or else the types that the arguments have afterwards.
QString check(std::vector<ParamRow> params, std::vector<KJSVariant> values)
{
    ZybPropertyList list;
    const MemberRow row{u"f", MemberKind::Method, 0, VT_EMPTY, std::move(params)};
    DeclareMembers(&list, {&row, 1});

    JSApiArguments arguments{static_cast<int>(values.size()), values.data()};
    KJSVariant error;
    if (!CheckArguments(list.Find(u"f")->info->signature(), arguments, error))
        return error.ToQString();
    QStringList types;
    for (const KJSVariant& value : values)
        types += QString::number(value.vt, 16);
    return types.join(' ');
}

} // namespace

TEST(ArgumentCheck, ConvertsOrSaysWhatIsWrong)
{
    const ParamRow index{VT_I4, u"Index"};
    const ParamRow title{VT_BSTR, u"Title", ParamOption::Optional};
    const ParamRow rest{VT_I4, u"Rest", ParamOption::ParamArray};
    const KJSVariant x = text(u"x");

    EXPECT_EQ(check({}, {x, x}), "8 8");
    EXPECT_EQ(check({index, title}, {text(u"12"), typed(VT_I4)}), "3 8");
    EXPECT_EQ(check({index, title, index}, {typed(VT_I4)}), "3");
    EXPECT_EQ(check({title, title, title}, {{}, typed(VT_NULL), typed(VT_ERROR, DISP_E_PARAMNOTFOUND)}),
              "0 1 a");
    EXPECT_EQ(check({title, rest}, {x, x, x}), "8 8 8");

    EXPECT_EQ(check({index, title}, {}), "Missing Arg1Index");
    EXPECT_EQ(check({title, index}, {x, x}), "The Type Of Arg2(Index) Is Error");
    EXPECT_EQ(check({{VT_SAFEARRAY, u"%1"}}, {x}), "The Type Of Arg1(%1) Is Error");
    EXPECT_EQ(check({title}, {x, x}), "Too Many Arguments");
    // Its low bits are those of VT_NULL.
    EXPECT_EQ(check({title}, {typed(EngineKind::First)}), "The Type Of Arg1(Title) Is Error");
}

TEST(ErrorText, PutsTheNameWhereEachTextWantsIt)
{
    EXPECT_EQ(ScriptErrorText(ScriptError::ReadOnly, u"Caption"), "\"Caption\"Readonly");
    EXPECT_EQ(ScriptErrorText(ScriptError::FileOpenFailed, u"a.txt"), "Open file failed a.txt");
    EXPECT_EQ(ScriptErrorText(ScriptError::UnsupportedAbi, u"f"), "Unsupported ABI");
    EXPECT_EQ(ScriptErrorText(E_FAIL, u"f"), std::nullopt);
}
