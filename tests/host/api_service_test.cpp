// The script API as the engine meets it: through IZYBApiService alone.

#include "host_test.h"
#include "support/sink.h"

#include <zodar/member_list.h>

namespace {

class ApiService : public HostTest
{
protected:
    IZYBApiService& service = *Query<IZYB>(&ide)->GetApiService();
};

KJSVariant marked()
{
    KJSVariant value;
    value.SetI4(-7);
    return value;
}

} // namespace

TEST_F(ApiService, ListsTheFiftyTwoFunctionsAndTheFiveObjects)
{
    KJSMemberList all;
    service.EnumGlobals(nullptr, &all);
    QStringList functions;
    QStringList objects;
    for (const JSMember& member : all) {
        if (member.id == -1)
            (member.kind == MemberKind::Method ? functions : objects) += printable(member.name.c_str());
    }
    functions.sort();
    objects.sort();

    EXPECT_EQ(
        functions.join(' '),
        "AppActivate Beep ChDir ChDrive Choose Close CreateObject CurDir DDB DeleteSetting Dir DoEvents "
        "EOF FV FileAttr FileCopy FileDateTime FileLen FreeFile Get GetAttr GetSetting IPmt IRR Input "
        "InputBox Kill LOF LineInput Loc MIRR MkDir MsgBox NPV NPer Open PPmt PV Pmt Put Rate Reset RmDir "
        "SLN SYD SaveSetting Seek SendKeys SetAttr Shell Write alert");
    EXPECT_EQ(functions.size(), 52);
    EXPECT_EQ(objects.join(' '), "Console Debug FFI FileSystem Platform");
}

TEST_F(ApiService, KnowsEachOfItsTypesByIdAndTheConstructibleOneApart)
{
    const char* const names[] = {"Debug",         "Console",        "Dialog",        "",
                                 "FileSystem",    "JSFSStats",      "FSContants",    "FFI",
                                 "FfiLibrary",    "FfiFunction",    "FfiClosure",    "FfiPointer",
                                 "Platform",      "PushButton",     "Label",         "TextEdit",
                                 "ComboBox",      "ListBox",        "CheckBox",      "OptionButton",
                                 "ToggleButton",  "ScrollBar",      "SpinBox",       "Frame",
                                 "Page",          "MultiPage",      "HLayout",       "VLayout",
                                 "HSpacer",       "VSpacer",        "Font",          "RefEdit",
                                 "JSMsgBoxStyle", "JSMsgBoxResult", "JSAppWinStyle", "JSFileAttribute",
                                 "JSOpenMode",    "JSOpenAccess",   "JSOpenLock"};
    int typeId = ScriptType::FirstOwn;
    for (const char* const name : names) {
        JSTypeInfo info;
        const bool known = service.GetTypeInfo(typeId, &info);
        EXPECT_EQ(known ? printable(info.name) : "", name) << std::hex << typeId;
        EXPECT_EQ(known, info.getProperties != nullptr) << std::hex << typeId;
        ++typeId;
    }
    EXPECT_EQ(typeId, ScriptType::FirstAddon);

    JSTypeInfo info;
    EXPECT_FALSE(service.GetTypeInfo(ScriptType::FirstAddon, &info));
    ASSERT_TRUE(service.GetTypeInfo(ScriptType::Extension, &info));
    EXPECT_EQ(printable(info.name), "Extention");
    EXPECT_EQ(info.getProperties, nullptr);
    JSTypeInfo vertical;
    ASSERT_TRUE(service.GetTypeInfo(ScriptType::HSpacer, &info)
                && service.GetTypeInfo(ScriptType::VSpacer, &vertical));
    EXPECT_EQ(info.getProperties, vertical.getProperties);

    IZYBCtorContainer& constructors = *service.GetCtorContainer();
    ASSERT_EQ(constructors.Count(), 1);
    EXPECT_EQ(printable(constructors.GetAt(0)->name), "XMLHttpRequest");
    EXPECT_EQ(constructors.GetAt(0)->typeId, ScriptType::XMLHttpRequest);
    EXPECT_EQ(constructors.GetAt(1), nullptr);
    EXPECT_EQ(constructors.GetAt(SIZE_MAX), nullptr);
}

TEST_F(ApiService, ResolvesNamesAndTypesAsTheEngineAsksForThem)
{
    KJSVariant result = marked();
    KJSVariant error = marked();
    MemberKind kind = MemberKind::ReadWrite;
    JSApiObject type;
    ASSERT_TRUE(service.GetGlobal(nullptr, u"MsgBox", &result, &kind, &type, &error));
    EXPECT_EQ(std::tuple(kind, result.vt, type.typeId), std::tuple(MemberKind::Method, VT_I4, kNoTypeId));

    ASSERT_TRUE(service.GetGlobal(nullptr, u"Console", &result, &kind, &type, &error));
    EXPECT_EQ(std::tuple(kind, result.vt, type.typeId), std::tuple(MemberKind::ReadOnly, VT_UNKNOWN, 0x9001));
    EXPECT_EQ(type.getProperties, KZybConsole::GetProperties);
    EXPECT_EQ(Query<IKJSIDE>(result.punkVal).get(), &ide);
    ASSERT_TRUE(service.GetGlobal(nullptr, u"FileSystem", &result, &kind, &type, &error));
    EXPECT_EQ(std::tuple(result.vt, result.pdispVal, type.typeId), std::tuple(VT_DISPATCH, nullptr, 0x9004));

    EXPECT_FALSE(service.GetGlobal(nullptr, u"console", &result, &kind, &type, &error));
    JSApiArguments none;
    EXPECT_FALSE(service.SetGlobal(nullptr, u"Console", &none, &error));
    EXPECT_EQ(std::pair(error.vt, error.lVal), std::pair(VT_I4, -7));

    const KJSVariant integer = marked();
    EXPECT_FALSE(service.WrapObject(&integer, &type));
}

TEST_F(ApiService, ChecksACallBeforeItsHandlerRuns)
{
    int asked = 0;
    const Sink editor(ide, [&](zutNotify& notify) { asked += notify.id == NotifyId::MessageBox; });
    std::vector<KJSVariant> arguments(4);
    for (KJSVariant& each : arguments)
        each = u"1";
    JSApiCall call;
    call.name = u"MsgBox";
    call.arguments = {4, arguments.data()};
    call.ide = Query<IZYB>(&ide).get();
    ASSERT_TRUE(service.CallGlobalFunction(nullptr, &call));
    EXPECT_EQ(call.error.ToQString(), "Too Many Arguments");

    call.arguments.count = 1;
    call.error.Clear();
    ASSERT_TRUE(service.CallGlobalFunction(nullptr, &call));
    EXPECT_EQ(std::tuple(call.error.vt, call.result.vt, asked), std::tuple(VT_EMPTY, VT_I4, 1));

    call.name = u"NoSuchFunction";
    EXPECT_FALSE(service.CallGlobalFunction(nullptr, &call));
}

TEST_F(ApiService, TurnsFailuresIntoTexts)
{
    const std::pair<HRESULT, const char*> cases[] = {
        {ScriptError::ReadOnly, "\"lib/x\"Readonly"},
        {ScriptError::UnresolvedModule, "Failed to resolve module_specifier:lib/x"},
        {ScriptError::RuntimeError,
         "Runtime error:\n A problem occurred accessing property(or calling function) lib/x of a object."},
        {ScriptError::BadEventDefinition, "Event or Object Define ERROR"},
        {ScriptError::NullCoreObject, "CoreObject is NULL"},
        {E_FAIL, "Function excute faild"},
        {E_INVALIDARG, "Function excute faild"},
    };
    for (const auto& [code, text] : cases) {
        KJSVariant error = marked();
        EXPECT_TRUE(service.ReportError(code, u"lib/x", &error));
        EXPECT_EQ(error.ToQString(), text);
    }
    for (const HRESULT success : {S_OK, S_FALSE}) {
        KJSVariant error = marked();
        EXPECT_FALSE(service.ReportError(success, u"lib/x", &error));
        EXPECT_EQ(error.vt, VT_I4);
    }
}
