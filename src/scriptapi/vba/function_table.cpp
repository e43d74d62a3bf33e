#include "scriptapi/vba/function_table.h"

#include "scriptapi/vba/file_statements.h"
#include "scriptapi/vba/globals.h"

#include <zodar/api_service.h>

#include <type_traits>

namespace {

constexpr ParamOption kOptional = ParamOption::Optional;
constexpr ParamOption kRest = ParamOption::ParamArray;

constexpr DeclaredType enumeration(int typeId)
{
    return {VT_I4, typeId};
}

// The parameters that many functions share.
constexpr ParamRow kPrompt{VT_VARIANT, u"Prompt"};
constexpr ParamRow kTitle{VT_BSTR, u"Title", kOptional};
constexpr ParamRow kAppName{VT_BSTR, u"AppName"};
constexpr ParamRow kSection{VT_BSTR, u"Section"};
constexpr ParamRow kKey{VT_BSTR, u"Key"};
constexpr ParamRow kCost{VT_R8, u"Cost"};
constexpr ParamRow kSalvage{VT_R8, u"Salvage"};
constexpr ParamRow kLife{VT_R8, u"Life"};
constexpr ParamRow kPeriod{VT_R8, u"Period"};
constexpr ParamRow kRate{VT_R8, u"Rate"};
constexpr ParamRow kPer{VT_R8, u"Per"};
constexpr ParamRow kNPer{VT_R8, u"NPer"};
constexpr ParamRow kPmt{VT_R8, u"Pmt"};
constexpr ParamRow kPV{VT_R8, u"PV"};
constexpr ParamRow kFV{VT_R8, u"FV", kOptional};
constexpr ParamRow kDue{VT_R8, u"Due", kOptional};
constexpr ParamRow kGuess{VT_R8, u"Guess", kOptional};
constexpr ParamRow kValues{VT_SAFEARRAY, u"ValueArray"};
constexpr ParamRow kPath{VT_BSTR, u"Path"};
constexpr ParamRow kPathName{VT_BSTR, u"PathName"};
constexpr ParamRow kAttributes{VT_I4, u"Attributes", kOptional};
constexpr ParamRow kFileNumber{VT_BSTR, u"FileNumber"};
constexpr ParamRow kVarName{VT_VARIANT, u"VarName"};
constexpr ParamRow kRecNumber{VT_VARIANT, u"RecNumber", kOptional};

// A statement answers whether it succeeded, or the code of its failure, and may say why in the error.
template <auto statement>
HRESULT run(JSApiCall* call)
{
    if constexpr (std::is_invocable_v<decltype(statement), JSApiArguments&, KJSVariant&, KJSVariant&>)
        return statement(call->arguments, call->result, call->error);
    else if constexpr (std::is_same_v<decltype(statement(call->arguments, call->result)), bool>)
        return statement(call->arguments, call->result) ? S_OK : E_FAIL;
    else
        return statement(call->arguments, call->result);
}

} // namespace

std::span<const GlobalFunctionRow> VbaGlobalFunctions()
{
    // clang-format off
    static const GlobalFunctionRow kFunctions[] = {
        {u"MsgBox", VbaGlobal::MsgBox, enumeration(ScriptType::MsgBoxResult),
         {kPrompt, {enumeration(ScriptType::MsgBoxStyle), u"Buttons", kOptional}, kTitle}},
        {u"alert", VbaGlobal::MsgBox, VT_EMPTY, {kPrompt}},
        {u"InputBox", VbaGlobal::InputBox, VT_BSTR,
         {kPrompt, kTitle, {VT_BSTR, u"Default", kOptional}, {VT_I4, u"XPos", kOptional},
          {VT_I4, u"YPos", kOptional}}},
        {u"AppActivate", VbaGlobal::AppActivate, VT_EMPTY, {{VT_VARIANT, u"Title"}}},
        {u"Shell", VbaGlobal::Shell, VT_R8,
         {kPathName, {enumeration(ScriptType::AppWinStyle), u"WindowStyle", kOptional}}},
        {u"Beep", VbaGlobal::Beep, VT_EMPTY},
        {u"Choose", VbaGlobal::Choose, VT_VARIANT, {{VT_I4, u"Index"}, {VT_SAFEARRAY, u"ParamArray"}}},
        {u"GetSetting", VbaGlobal::GetSetting, VT_BSTR,
         {kAppName, kSection, kKey, {VT_VARIANT, u"Default", kOptional}}},
        {u"SaveSetting", VbaGlobal::SaveSetting, VT_EMPTY, {kAppName, kSection, kKey, {VT_BSTR, u"Setting"}}},
        {u"DeleteSetting", VbaGlobal::DeleteSetting, VT_EMPTY,
         {kAppName, {VT_BSTR, u"Section", kOptional}, {VT_BSTR, u"Key", kOptional}}},
        {u"DoEvents", VbaGlobal::DoEvents, VT_I4},
        {u"SendKeys", VbaGlobal::SendKeys, VT_EMPTY, {{VT_BSTR, u"String"}, {VT_BSTR, u"Wait", kOptional}}},
        {u"CreateObject", VbaGlobal::CreateObject, {VT_UNKNOWN, ScriptType::Extension},
         {{VT_BSTR, u"MoudleName"}, {VT_BOOL, u"InAnalyzer", kOptional}}},

        {u"DDB", VbaGlobal::DDB, VT_R8, {kCost, kSalvage, kLife, kPeriod, {VT_R8, u"Factor", kOptional}}},
        {u"FV", VbaGlobal::FV, VT_R8, {kRate, {VT_I4, u"NPer"}, kPmt, {VT_R8, u"PV", kOptional}, kDue}},
        {u"IPmt", VbaGlobal::IPmt, VT_R8, {kRate, kPer, kNPer, kPV, kFV, kDue}},
        {u"IRR", VbaGlobal::IRR, VT_R8, {kValues, kGuess}},
        {u"MIRR", VbaGlobal::MIRR, VT_R8, {kValues, {VT_R8, u"FinanceRate"}, {VT_R8, u"ReinvestRate"}}},
        {u"NPer", VbaGlobal::NPer, VT_R8, {kRate, kPmt, kPV, kFV, kDue}},
        {u"NPV", VbaGlobal::NPV, VT_R8, {kRate, kValues}},
        {u"Pmt", VbaGlobal::Pmt, VT_R8, {kRate, kNPer, kPV, kFV, kDue}},
        {u"PPmt", VbaGlobal::PPmt, VT_R8, {kRate, kPer, kNPer, kPV, kFV, kDue}},
        {u"PV", VbaGlobal::PV, VT_R8, {kRate, kNPer, kPmt, kFV, kDue}},
        {u"Rate", VbaGlobal::Rate, VT_R8, {kNPer, kPmt, kPV, kFV, kDue, kGuess}},
        {u"SLN", VbaGlobal::SLN, VT_R8, {kCost, kSalvage, kLife}},
        {u"SYD", VbaGlobal::SYD, VT_R8, {kCost, kSalvage, kLife, kPeriod}},

        {u"ChDir", run<VbaFile::ChDir>, VT_EMPTY, {kPath}},
        {u"ChDrive", run<VbaFile::ChDrive>, VT_EMPTY, {{VT_BSTR, u"Drive"}}},
        {u"CurDir", run<VbaFile::CurDir>, VT_BSTR, {{VT_BSTR, u"Drive", kOptional}}},
        {u"Dir", run<VbaFile::Dir>, VT_BSTR, {{VT_BSTR, u"PathName", kOptional}, kAttributes}},
        {u"FileCopy", run<VbaFile::FileCopy>, VT_EMPTY, {{VT_BSTR, u"Source"}, {VT_BSTR, u"Destination"}}},
        {u"FileDateTime", run<VbaFile::FileDateTime>, VT_DATE, {kPathName}},
        {u"FileLen", run<VbaFile::FileLen>, VT_I8, {kPathName}},
        {u"GetAttr", run<VbaFile::GetAttr>, VT_I4, {kPathName}},
        {u"Kill", run<VbaFile::Kill>, VT_EMPTY, {kPathName}},
        {u"MkDir", run<VbaFile::MkDir>, VT_EMPTY, {kPath}},
        {u"RmDir", run<VbaFile::RmDir>, VT_EMPTY, {kPath}},
        {u"SetAttr", run<VbaFile::SetAttr>, VT_EMPTY, {kPathName, kAttributes}},

        {u"Open", run<VbaFile::Open>, VT_EMPTY,
         {kPathName, kFileNumber, {enumeration(ScriptType::OpenMode), u"Mode", kOptional},
          {enumeration(ScriptType::OpenAccess), u"Access", kOptional},
          {enumeration(ScriptType::OpenLock), u"Lock", kOptional}, {VT_I4, u"Len", kOptional}}},
        {u"Close", run<VbaFile::Close>, VT_EMPTY, {{VT_SAFEARRAY, u"FileNumberArray", kRest}}},
        {u"Reset", run<VbaFile::Reset>, VT_EMPTY},
        {u"FreeFile", run<VbaFile::FreeFile>, VT_BSTR, {{VT_VARIANT, u"RangeNumber", kOptional}}},
        {u"FileAttr", run<VbaFile::FileAttr>, VT_I8,
         {kFileNumber, {enumeration(ScriptType::FileAttribute), u"ReturnType"}}},
        {u"Loc", run<VbaFile::Loc>, VT_I8, {kFileNumber}},
        {u"EOF", run<VbaFile::Eof>, VT_BOOL, {kFileNumber}},
        {u"LOF", run<VbaFile::LOF>, VT_I8, {kFileNumber}},
        {u"Seek", run<VbaFile::Seek>, VT_I8, {kFileNumber}},
        {u"Input", run<VbaFile::Input>, VT_BSTR, {{VT_I4, u"Number"}, kFileNumber}},
        {u"LineInput", run<VbaFile::LineInput>, VT_EMPTY, {kFileNumber}},
        {u"Write", run<VbaFile::Write>, VT_EMPTY, {kFileNumber, {VT_SAFEARRAY, u"OutputArray", kRest}}},
        {u"Put", run<VbaFile::Put>, VT_EMPTY, {kFileNumber, kVarName, kRecNumber}},
        {u"Get", run<VbaFile::Get>, VT_EMPTY, {kFileNumber, kVarName, kRecNumber}},
    };
    // clang-format on
    return kFunctions;
}

void VbaGlobalDescriptors(IJSPropertyList* list)
{
    for (const GlobalFunctionRow& row : VbaGlobalFunctions()) {
        const MemberRow declaration{row.name, MemberKind::Method, 0, row.result, row.params};
        DeclareMembers(list, {&declaration, 1});
    }
}
