/*
 * Checks how script arguments are matched against a declared signature. CheckArguments works in
 * place: it converts the values, marks those left out, may lower the count, and on refusal fills
 * in an error text. The first test spells out these rules on small signatures, and the last one
 * applies the rule for undefined arguments to the table of global functions. Between them, the
 * error texts are checked for where they put a name.
 */
#include "script/property_list.h"
#include "scriptapi/core/argument_check.h"
#include "scriptapi/core/error_text.h"
#include "scriptapi/vba/function_table.h"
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
    // The signature is made by declaring a single member "f" and looking it up again, the same way
    // a real table is declared.
    ZybPropertyList list;
    const MemberRow row{u"f", MemberKind::Method, 0, VT_EMPTY, std::move(params)};
    DeclareMembers(&list, {&row, 1});

    // Refers to the values without copying them, so conversions are visible here afterwards.
    JSApiArguments arguments{static_cast<int>(values.size()), values.data()};
    KJSVariant error;
    if (!CheckArguments(list.Find(u"f")->info->signature(), arguments, error))
        return error.ToQString();
    // Goes by the count that the check left behind, so arguments dropped at the end are not
    // listed. The types are in hexadecimal: 0 is empty, 1 null, 3 a 32-bit integer, 8 a string and
    // a an error.
    QStringList types;
    for (const KJSVariant& value : arguments)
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

    // With no parameters declared, arguments pass unchecked; with one declared, a second argument
    // is too many, as shown further down.
    EXPECT_EQ(check({}, {x, x}), "8 8");
    EXPECT_EQ(check({index, title}, {text(u"12"), typed(VT_I4)}), "3 8");
    // The last parameter is required, yet may be missing here because an optional one before it is
    // left out too.
    EXPECT_EQ(check({index, title, index}, {typed(VT_I4)}), "3");
    // Null and the marker for a missing argument pass through as they are, even where a string is
    // declared.
    EXPECT_EQ(check({title, title, title}, {typed(VT_NULL), typed(VT_ERROR, DISP_E_PARAMNOTFOUND), x}),
              "1 a 8");
    // Undefined: an optional argument left out, a required one as it is.
    EXPECT_EQ(check({title, title, title}, {{}, x, {}}), "a 8");
    // The required Index turns from undefined into the number 0, and the two optional ones after
    // it are dropped.
    EXPECT_EQ(check({index, title, title}, {{}, {}, {}}), "3");
    EXPECT_EQ(check({{VT_VARIANT, u"Any", ParamOption::Optional}, title}, {{}, x}), "a 8");
    // What falls to a parameter array is neither dropped when undefined nor converted to the
    // declared type.
    EXPECT_EQ(check({title, rest}, {x, {}, {}}), "8 0 0");
    EXPECT_EQ(check({title, rest}, {x, x, x}), "8 8 8");

    EXPECT_EQ(check({index, title}, {}), "Missing Arg1Index");
    EXPECT_EQ(check({title, index}, {x, x}), "The Type Of Arg2(Index) Is Error");
    // A name that looks like a placeholder must come out literally and not be filled in.
    EXPECT_EQ(check({{VT_SAFEARRAY, u"%1"}}, {x}), "The Type Of Arg1(%1) Is Error");
    EXPECT_EQ(check({title}, {x, x}), "Too Many Arguments");
    // Its low bits are those of VT_NULL.
    EXPECT_EQ(check({title}, {typed(EngineKind::First)}), "The Type Of Arg1(Title) Is Error");
}

TEST(ErrorText, PutsTheNameWhereEachTextWantsIt)
{
    // The name may stand in quotes at the front, follow the text, or be left out altogether. A
    // code without a text gives no value.
    EXPECT_EQ(ScriptErrorText(ScriptError::ReadOnly, u"Caption"), "\"Caption\"Readonly");
    EXPECT_EQ(ScriptErrorText(ScriptError::FileOpenFailed, u"a.txt"), "Open file failed a.txt");
    EXPECT_EQ(ScriptErrorText(ScriptError::UnsupportedAbi, u"f"), "Unsupported ABI");
    EXPECT_EQ(ScriptErrorText(E_FAIL, u"f"), std::nullopt);
}

// For every optional parameter of every global function.
TEST(ArgumentCheck, TakesUndefinedForAnArgumentLeftOut)
{
    ZybPropertyList functions;
    VbaGlobalDescriptors(&functions);
    // Makes a value that the parameter accepts: an array where one is declared, otherwise the
    // number 1.
    const auto fitting = [](const ParamRow& param) {
        KJSVariant value;
        if (param.type.type == VT_SAFEARRAY)
            value.SetArray(UniqueSafeArray(SafeArrayCreateVector(VT_VARIANT, 0, 1)));
        else
            value.SetI4(1);
        return value;
    };

    for (const GlobalFunctionRow& row : VbaGlobalFunctions()) {
        const JSSignature& signature = functions.Find(row.name)->info->signature();
        const int count = static_cast<int>(row.params.size());
        for (int left = 0; left < count; ++left) {
            if (row.params[left].option != ParamOption::Optional)
                continue;
            // A new set for each position, since the check changes the values that it is given.
            std::vector<KJSVariant> values(count);
            std::ranges::transform(row.params, values.begin(), fitting);
            // At `left` and after it.
            std::for_each(values.begin() + left, values.end(), [](KJSVariant& value) { value.Clear(); });
            JSApiArguments arguments{count, values.data()};
            KJSVariant error;
            EXPECT_TRUE(CheckArguments(signature, arguments, error))
                << printable(row.name) << error.ToQString();
            // Undefined arguments at the end count as not given: with three parameters and the
            // second left out, one argument remains.
            EXPECT_EQ(arguments.count, left) << printable(row.name);

            // At `left` alone.
            std::ranges::transform(row.params, values.begin(), fitting);
            // The values were filled in afresh above, and the count is restored below, because the
            // first check changed both.
            values[left].Clear();
            arguments.count = count;
            EXPECT_TRUE(CheckArguments(signature, arguments, error))
                << printable(row.name) << error.ToQString();
            // In the middle the count stays and the marker takes the place: with three parameters,
            // leaving out the second keeps 3. Leaving out the last gives 2, and there is no place
            // left to mark.
            EXPECT_EQ(arguments.count, left + 1 < count ? count : left) << printable(row.name);
            if (left + 1 < count) {
                EXPECT_TRUE(IsMissingMarker(values[left])) << printable(row.name);
            }
        }
    }
}
