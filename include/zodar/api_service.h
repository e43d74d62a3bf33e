#pragma once

// The script API as the engine sees it: global names, global functions, object types and error texts.
// The IDE root owns the service and everything that it hands out here.

#include <zodar/script_members.h>

#include <cstddef>

struct IJSHostService;
struct IKZybControl;
struct IV8Project;

// Script type ids. One that is not listed here belongs to the host application.
namespace ScriptType {
enum : int {
    FirstRoot = 3000,   // the host's root objects count up from here
    Extension = 0x6001, // an object whose members are known only once it exists

    Debug = 0x9000,
    Console = 0x9001,
    Dialog = 0x9002,
    XMLHttpRequest = 0x9003,
    FileSystem = 0x9004,
    FSStats = 0x9005,
    FSConstants = 0x9006,
    Ffi = 0x9007,
    FfiLibrary = 0x9008,
    FfiFunction = 0x9009,
    FfiClosure = 0x900A,
    FfiPointer = 0x900B,
    Platform = 0x900C,
    PushButton = 0x900D,
    Label = 0x900E,
    TextEdit = 0x900F,
    ComboBox = 0x9010,
    ListBox = 0x9011,
    CheckBox = 0x9012,
    OptionButton = 0x9013,
    ToggleButton = 0x9014,
    ScrollBar = 0x9015,
    SpinBox = 0x9016,
    Frame = 0x9017,
    Page = 0x9018,
    MultiPage = 0x9019,
    HLayout = 0x901A,
    VLayout = 0x901B,
    HSpacer = 0x901C,
    VSpacer = 0x901D,
    Font = 0x901E,
    RefEdit = 0x901F,
    MsgBoxStyle = 0x9020,
    MsgBoxResult = 0x9021,
    AppWinStyle = 0x9022,
    FileAttribute = 0x9023,
    OpenMode = 0x9024,
    OpenAccess = 0x9025,
    OpenLock = 0x9026,

    FirstOwn = Debug,
    FirstAddon = 0x9027,  // add-on types count up from here
    FirstRemote = 0xA000, // and the types of another process from here
};

// Whether objects of the type hold controls.
constexpr bool IsContainer(int typeId)
{
    return typeId == Dialog || typeId == Frame || typeId == MultiPage || typeId == HLayout
           || typeId == VLayout;
}
} // namespace ScriptType

// The failures for which IZYBApiService::ReportError has a text of their own.
namespace ScriptError {
inline constexpr HRESULT NotSupported = MakeResult(0xFFF50001);
inline constexpr HRESULT ReadOnly = MakeResult(0xFFF50002);
inline constexpr HRESULT BadObject = MakeResult(0xFFF50003);
inline constexpr HRESULT UnresolvedModule = MakeResult(0xFFF50004);
inline constexpr HRESULT RuntimeError = MakeResult(0xFFF50005);
inline constexpr HRESULT FileOpenFailed = MakeResult(0xFFF50006);
inline constexpr HRESULT WindowTypeUnsupported = MakeResult(0xFFF50007);
inline constexpr HRESULT FunctionUndefined = MakeResult(0xFFF50008);
inline constexpr HRESULT BadEventDefinition = MakeResult(0xFFF50009);
inline constexpr HRESULT LibraryNotFound = MakeResult(0xFFF5000A);
inline constexpr HRESULT LibraryDenied = MakeResult(0xFFF5000B);
inline constexpr HRESULT LibraryLoadFailed = MakeResult(0xFFF5000C);
inline constexpr HRESULT SymbolNotFound = MakeResult(0xFFF5000D);
inline constexpr HRESULT UnsupportedAbi = MakeResult(0xFFF5000E);
inline constexpr HRESULT UnknownPrimaryType = MakeResult(0xFFF5000F);
inline constexpr HRESULT NotARegularFile = MakeResult(0xFFF50010);
inline constexpr HRESULT ImportFileMissing = MakeResult(0xFFF40005);
inline constexpr HRESULT NullCoreObject = MakeResult(0x800A01A8);
} // namespace ScriptError

struct JSTypeInfo
{
    JSApiGetProperties getProperties = nullptr;
    const char16_t* name = nullptr;
};

// A type that scripts construct with `new`.
struct JSConstructor
{
    JSGlobalFunction construct; // builds the object into the call's result
    JSApiGetProperties getProperties;
    std::int32_t typeId;
    const char16_t* name;
};

struct IZYBCtorContainer
{
    // Null past the last.
    virtual const JSConstructor* GetAt(std::size_t index) = 0;
    virtual std::size_t Count() = 0;

protected:
    ~IZYBCtorContainer() = default;
};

// A project is named by its engine project. An operation that answers true has dealt with the name; it has
// failed when it left something in the error value.
struct IZYBApiService
{
    // Without a project, the globals of every script; with one, only those that the project adds.
    virtual void EnumGlobals(IV8Project* project, IJSPropertyList* sink) = 0;
    // For a function, `kind` becomes MemberKind::Method and there is no result. A property of the host and a
    // root object leave `kind` as it was.
    virtual bool GetGlobal(IV8Project* project, const char16_t* name, KJSVariant* result, MemberKind* kind,
                           JSApiObject* type, KJSVariant* error) = 0;
    // The new value is the first argument.
    virtual bool SetGlobal(IV8Project* project, const char16_t* name, JSApiArguments* arguments,
                           KJSVariant* error) = 0;
    virtual bool CallGlobalFunction(IV8Project* project, JSApiCall* call) = 0;
    // Converts the arguments in place to the declared types. False when they do not fit; `error` says why.
    virtual bool CheckArguments(const JSSignature* member, JSApiArguments* arguments, KJSVariant* error) = 0;
    // For a failure, writes its text over whatever `error` holds and answers true.
    virtual bool ReportError(HRESULT code, const char16_t* name, KJSVariant* error) = 0;
    // Finds the type of an object that came without one.
    virtual bool WrapObject(const KJSVariant* value, JSApiObject* type) = 0;
    virtual bool GetTypeInfo(int typeId, JSTypeInfo* info) = 0;
    virtual IZYBCtorContainer* GetCtorContainer() = 0;
    // Null when the host has none.
    virtual IJSHostService* GetHostService() = 0;

protected:
    ~IZYBApiService() = default;
};

// What the controls library and the editor ask about controls.
struct IKZybApiServiceEx
{
    // ScriptType::PushButton for a kind that has no type.
    virtual int ControlTypeId(int controlKind) = 0;
    virtual bool DescribeControl(IKZybControl* control, JSApiObject* type) = 0;

protected:
    ~IKZybApiServiceEx() = default;
};
