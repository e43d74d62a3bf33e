/*
 * Runs macro snippets against a native echo library and compares the strings they yield with
 * expected ones. One fixture consents to library loading through a notification sink, so its tests
 * are about calls, callbacks and memory. The other runs the command line on a one-line macro, and
 * looks at the consent question, the exit status and the printed text. That second group finds
 * libraries through PATH and sets an environment variable under which the echo library prints a
 * line on being opened.
 */
#include "command_test.h"
#include "host_test.h"
#include "support/sink.h"

#include <suite/dirs.h>
#include <suite/library.h>

#include <QDir>

#include <dlfcn.h>
#include <gnu/lib-names.h>
#include <link.h>

using testing::AllOf;
using testing::Not;

namespace {

// The canonical path matters, because the tests compare it with the path that the consent question
// shows. For a file that does not exist Qt returns an empty string here.
QString echoPath()
{
    return QFileInfo(BuildPath("tests/libecho.so")).canonicalFilePath();
}

// `native(symbol, returnType, ...argumentTypes)` is a function of the echo library or of one it depends on.
QString prelude()
{
    // This text goes in front of a snippet, so the library is loaded, and consent is needed,
    // before the snippet's own code runs. With `relay` a value travels from script to native code,
    // into the callback, back to native code and back to the script. `bytes` joins without a
    // separator: [1, 2, 3] reads "123", which is unambiguous just for values below ten. %1 is
    // filled by arg(), so any further % followed by a digit in the script would be taken for a
    // placeholder.
    return QString(R"(
        const { callback } = await import("qeljs:ffi.js");
        const library = FFI.LoadLibrary("%1");
        const native = (symbol, result, ...types) => library.LoadFunction(symbol, symbol, "cdecl", result, types);
        const echo = (type, value) => native("echo_" + type, type, type).Call(value);
        const relay = (type, value, onCall) =>
            native("relay_" + type, type, "pointer", type).Call(callback(type, [type], onCall), value);
        const bytes = buffer => new Uint8Array(buffer).join("");
        const nothing = FFI.BigIntToPointer(0);
    )")
        .arg(echoPath());
}

// The user allows every library.
class Ffi : public HostTest
{
protected:
    void expect(const std::vector<Case>& cases) { expectStrings(cases, prelude()); }

    // The answer goes back through the pointer in arg1. The sink is a member, so it answers for as
    // long as the fixture lives.
    const Sink user{ide, [](zutNotify& notify) {
                        if (notify.id == NotifyId::ConfirmLibraryLoad)
                            *NotifyCast<NotifyId::ConfirmLibraryLoad>(notify).arg1 = true;
                    }};
};

// PATH belongs to the whole process, so the fixture puts the old value back after a test. The
// member that holds it is initialised before the constructor's body runs, and therefore still sees
// the value from before the change.
class FfiCommand : public CommandTest
{
protected:
    // The list holds ".", an empty entry, which by Unix convention also means the current folder,
    // and the scratch folder. Both spellings of the current folder come first, so a search that
    // honoured them would meet them before the scratch folder.
    FfiCommand() { qputenv("PATH", ".::" + elsewhere.path().toUtf8()); }
    ~FfiCommand() override { qputenv("PATH", path); }

    // Options go before "--" and belong to the command; the name after it becomes the argument of
    // Main. The answer replies to the consent question, and by default there is none, so a load
    // that succeeds without one had its consent from the options.
    CommandResult load(const QString& name, const QString& options, const QByteArray& answer = {})
    {
        folder.write("load.js", "function Main(name) { FFI.LoadLibrary(name); }");
        return zodar("run load.js " + options + " -- " + name, answer);
    }

    const QByteArray path = qgetenv("PATH");
    // Kept apart from `folder`, which holds the macro, so that a library placed here is reached
    // through the search path.
    const ScratchFolder elsewhere;
};

} // namespace

// A value has to come out the same whichever way it crosses the border between script and native
// code, so one expected text serves the three ways.
TEST_F(Ffi, PassesEveryTypeAtItsLimitsToFunctionsCallbacksAndMemory)
{
    // The columns are the type, the elements of a script array, and the joined result. Fractions
    // are cut toward zero, so -1.7 gives -1. Integers that do not fit wrap: 70000 - 65536 = 4464
    // for int16, and 3e9 - 2 ** 32 = -1294967296 for int32. As a double, 1e30 is a multiple of 2
    // ** 47, so its low 32 bits are 0. A float has 24 significant bits, so 16777217 becomes
    // 16777216. The 64-bit types take BigInt, since a Number is exact up to 2 ** 53 only.
    const std::tuple<const char*, const char*, const char*> limits[] = {
        {"bool", "true, false", "true,false"},
        {"int8", "-128, 127, -1.7, 128", "-128,127,-1,-128"},
        {"int16", "-32768, 32767, 70000", "-32768,32767,4464"},
        {"int32", "-(2 ** 31), 2 ** 31 - 1, 3e9, NaN, 1e30", "-2147483648,2147483647,-1294967296,0,0"},
        {"int64", "-(2n ** 63n), 2n ** 63n - 1n", "-9223372036854775808,9223372036854775807"},
        {"uint8", "255, 300, 2 ** 32 + 1", "255,44,0"},
        {"uint16", "65535, -1", "65535,65535"},
        {"uint32", "2 ** 32 - 1, -1", "4294967295,4294967295"},
        {"uint64", "0n, 2n ** 64n - 1n", "0,18446744073709551615"},
        {"float", "16777217, 0.1, 1e300", "16777216,0.10000000149011612,Infinity"},
        {"double", "Number.MIN_VALUE, -7, NaN", "5e-324,-7,NaN"},
    };
    std::vector<Case> cases;
    for (const auto& [type, values, expected] : limits) {
        // The ways are a direct call, a callback that returns its argument, and a write to memory
        // followed by a read. Eleven types in three ways make 33 cases.
        for (const char* const way : {"echo(type, value)", "relay(type, value, same => same)",
                                      "(cell.Write(type, 1, value), cell.Read(type, 1))"}) {
            // Offset 1 makes the access unaligned for the types wider than a byte, and 9 bytes are
            // just enough for the widest: 1 + 8. An object is truthy, so `buffer &&` leaves the
            // result alone, while its mention keeps the buffer reachable as long as the mapped
            // function uses the pointer into it.
            const QString code = R"({
                const type = "%1", buffer = new ArrayBuffer(9), cell = FFI.RefPointer(buffer);
                return [%2].map(value => buffer && %3);
            })";
            cases.push_back({code.arg(type, values, way), expected});
        }
    }
    expect(cases);
}

TEST_F(Ffi, CallsWithTextsPointersAndManyArguments)
{
    // strlen counts 3 for one euro sign, because "string" passes UTF-8. The value 2 ** 47 would
    // not survive a cut to 32 bits. `describe` takes eight integer or pointer arguments and ten
    // floating-point ones; the System V convention of x86-64 has registers for six and eight, so
    // both kinds also reach the stack. getpid belongs to the C library, and undefined in place of
    // the type list stands for no arguments.
    expect({
        {R"(["", "é€😀"].flatMap(text => [echo("string", text), echo("u16string", text)]))", ",,é€😀,é€😀"},
        {R"(native("strlen", "uint64", "string").Call("€"))", "3"},
        {R"([null, FFI.BigIntToPointer(2n ** 47n)].map(value => echo("pointer", value).ToBigInt()))",
         "0,140737488355328"},
        {R"(native("describe", "string", "int8", "double", "uint16", "float", "int64", "double", "int32", "double",
                   "string", "double", "int32", "double", "int8", "double", "uint64", "double", "float", "double")
                .Call(-1, 2, 3, 4.5, -5n, 6, 7, 8, "nine", 10, 11, 12, -13, 14, 15n, 16, 17.5, 18))",
         "-1 2 3 4.5 -5 6 7 8 nine 10 11 12 -13 14 15 16 17.5 18"},
        {R"(["stdcall", "thiscall", "fastcall", "cdecl", "pascal", "sysv", ""].map(abi =>
                FFI.CreateFunction(native("abs", "void").ToPointer(), abi, "int32", ["int32"]).Call(-3)))",
         "3,3,3,3,3,3,3"},
        {R"(library.LoadFunction("", "getpid", "", "int32", undefined).Call() === Application.ProcessId)",
         "true"},
    });
}

TEST_F(Ffi, RefusesBadDeclarationsAndArguments)
{
    // Two cases fix the order of the checks: with "CDECL" and the unknown type "int" the type is
    // reported, and with no types the ABI is. They also show that ABI names are case-sensitive.
    // Wrong argument counts are tried on abort, which would end the process if the call went
    // through. No conversion helps a wrong kind of value: int64 wants a BigInt, so 5 is refused,
    // and bool does not take 1.
    expect({
        {R"(native("no_such", "void"))", "error: Error: Function symbol not found"},
        {R"(library.LoadFunction("", "abs", "CDECL", "void", ["int"]))",
         "error: Error: Unknown primary type"},
        {R"(library.LoadFunction("", "abs", "CDECL", "void", []))", "error: Error: Unsupported ABI"},
        {R"(library.LoadFunction("", "abs", "", "void", "int32"))", kFailed},
        {R"(FFI.CreateCallback("", "void", [["int32"]]))", "error: Error: Unknown primary type"},
        {R"(FFI.CreateFunction(library, "", "void", []))", kFailed},
        {R"(native("abort", "void").Call(1))", kFailed},
        {R"(native("abort", "void", "int32").Call())", kFailed},
        {R"(echo("int64", 5))", kFailed},
        {R"(echo("bool", 1))", kFailed},
        {R"(echo("string", null))", kFailed},
        {R"(echo("pointer", library))", kFailed},
    });
}

// Offsets are tried close to 2 ** 64 as well, where adding the length wraps round to a small
// number that a plain comparison of the sum would accept.
TEST_F(Ffi, ReadsWritesAndCopiesMemoryWithinBounds)
{
    // The arguments of Memcpy are the target, an offset and the room there, then the source, an
    // offset and the number of bytes. A refused copy still returns the target's bytes, so a
    // partial write would show. "target, 4, 4, source, 1, 3" puts 2, 3, 4 at offset 4 and gives
    // 99992349.
    const QString copy = R"({
        const target = new Uint8Array(8).fill(9).buffer, source = new Uint8Array([1, 2, 3, 4]).buffer;
        try { FFI.Memcpy(%1); } catch { return "refused " + bytes(target); }
        return bytes(target);
    })";
    // Writing a text stores a pointer to it, and the macro has to free that text as well as the
    // block; the texts are read before the pointers are freed. Freeing null is accepted. Room of 5
    // at offset 4 ends at 9 in 8 bytes and is refused, although the 4 bytes to copy would fit.
    // When the room is less than the count, the room is cleared, hence "refused 00999999". Null
    // stays refused with an offset added, while its texts read as empty.
    expect({
        {R"({
            const block = FFI.Malloc(2 * FFI.PointerSize);
            block.Write("string", 0, "€");
            block.Write("u16string", 8, "😀");
            const [narrow, wide] = [block.AddOffset(8).Read("pointer", -8), block.Read("pointer", 8)];
            const texts = [block.Read("string", 0), narrow.DerefString(), wide.DerefU16String()];
            [narrow, wide, block, nothing].forEach(pointer => FFI.Free(pointer));
            return texts;
         })",
         "€,€,😀"},
        {R"(FFI.DerefPointer(new BigUint64Array([1n, 77n]).buffer, 8).ToBigInt())", "77"},
        {R"(FFI.DerefPointer(new ArrayBuffer(8), 1))", kFailed},
        {R"(FFI.DerefPointer(new ArrayBuffer(8), 2n ** 64n - 4n))", kFailed},
        {R"(FFI.Malloc(-1))", kFailed},
        {copy.arg("target, 4, 4, source, 1, 3"), "99992349"},
        {copy.arg("FFI.RefPointer(target), 0, 2, FFI.RefPointer(source), 2, 2"), "34999999"},
        {copy.arg("target, 4, 5, source, 0, 4"), "refused 99999999"},
        {copy.arg("target, -1, 4, source, 0, 4"), "refused 99999999"},
        {copy.arg("target, 0, 8, source, 2n ** 64n - 2n, 4"), "refused 99999999"},
        {copy.arg("target, 0, 2, source, 0, 4"), "refused 00999999"},
        {copy.arg("nothing, 0, 4, source, 0, 4"), "refused 99999999"},
        {R"(nothing.Read("int32", 8000))", kFailed},
        {R"(nothing.AddOffset(8).Write("int8", 0, 1))", kFailed},
        {R"(FFI.CreateFunction(nothing, "", "void", []).Call())", kFailed},
        {R"(nothing.DerefString() + nothing.DerefU16String())", ""},
    });
}

TEST_F(Ffi, CallbacksNestAndReturnZeroWhenTheyCannotAnswer)
{
    // In the first case the outer callback gets 1, the inner one 2, and a third native call
    // returns 20, all on one stack. relay_string is declared to return a pointer, not a string, so
    // that the macro holds the address and can free the text its callback produced. An answer of
    // the wrong type, a missing handler and a call from another thread give 0, the last in place
    // of 7.
    expect({
        {R"(relay("int32", 1, outer => relay("int32", outer + 1, inner => echo("int32", inner * 10))))",
         "20"},
        {R"({
            const shout = callback("string", ["string"], text => text + "!");
            const answer = native("relay_string", "pointer", "pointer", "string").Call(shout.ToPointer(), "é");
            try { return answer.DerefString(); } finally { FFI.Free(answer); }
         })",
         "é!"},
        {R"([relay("int32", 5, () => "text"), relay("double", 5, undefined)])", "0,0"},
        {R"(native("call_on_thread", "int32", "pointer").Call(callback("int32", ["int32"], () => 7)))", "0"},
    });
}

TEST_F(Ffi, AnExceptionInACallbackIsReportedAndTheNativeCallGoesOn)
{
    // The native function receives 0 for the callback that threw and returns it, so the script
    // goes on to log "0". The run still ends with the error, which is why both the result and the
    // output are checked.
    EXPECT_EQ(runBody(prelude() + R"(Console.log(relay("int32", 5, () => { throw new Error("inside"); }));)"),
              "error: Error: inside");
    EXPECT_EQ(output, QStringList{"0"});
}

TEST_F(Ffi, ACallbackOutlivesItsProjectAndThenReturnsZero)
{
    // The macro runs in this process, so loading the same file again reaches the same library and
    // the pointer that `remember` stored in it. The global `kept` holds the callback after Main
    // has returned. It is called with 1, so it answers 1 + 6 = 7 while the project is open. Native
    // code keeps the address after that, so it must stay callable.
    const auto callRemembered = vrx::ksafe::KLibrary(echoPath()).entryPoint<int()>("call_remembered");
    IKJSProject& project = open("var kept; async function Main() {" + prelude() + R"(
        native("remember", "void", "pointer").Call(kept = callback("int32", ["int32"], one => one + 6));
    })");
    ASSERT_EQ(run(project), "undefined");
    EXPECT_EQ(callRemembered(), 7);
    host.close(project);
    EXPECT_EQ(callRemembered(), 0);
}

TEST_F(Ffi, ACallbackMayCloseItsProjectInTheMiddleOfANativeCall)
{
    // The reference held here keeps the project object alive while the sink closes it from inside
    // the run. The first comparison logs a line, the log triggers the close, and qsort then goes
    // on. Sorting 16 elements takes at least 15 comparisons, so a single "compared" shows that the
    // later ones no longer reach the script.
    const ComPtr project(&open("async function Main() {" + prelude() + R"(
        const compare = callback("int32", ["pointer", "pointer"], () => { Console.log("compared"); return 1; });
        native("qsort", "void", "pointer", "uint64", "uint64", "pointer").Call(new ArrayBuffer(64), 16n, 4n, compare);
    })"));
    const Sink closer(ide, [&](zutNotify& notify) {
        if (notify.id == NotifyId::OutputText)
            host.close(*project);
    });
    run(*project);
    EXPECT_EQ(output, QStringList{"compared"});
}

// The macro names a link, but the question and the permission concern the file behind it. After
// "no" the announcement must be absent, which shows that the library's code did not run before the
// answer. The last load gets no answer and prints the announcement alone, so the option replaces
// the question.
TEST_F(FfiCommand, OpensALibraryOnlyWithConsentToItsRealPath)
{
    QFile::link(echoPath(), elsewhere.filePath("alias.so"));
    qputenv("ECHO_ANNOUNCES", "1");

    const CommandResult refused = load("alias", "", "no\n");
    EXPECT_THAT(refused, FailsWith(1, "Permission denied to load this library"));
    EXPECT_THAT(refused.err, Says(echoPath()));
    EXPECT_THAT(refused.out + refused.err, Not(Says("echo was opened")));
    EXPECT_THAT(load("alias", "", "yes\n").out, Says("echo was opened"));
    EXPECT_THAT(load("alias", "--allow-library " + echoPath()), Prints("echo was opened\n"));
    qunsetenv("ECHO_ANNOUNCES");
}

// --allow-library takes a name as the macro's FFI.LoadLibrary does, and the consent goes to the file it
// finds.
TEST_F(FfiCommand, AllowsALibraryByAnyNameThatFindsIt)
{
    QFile::link(echoPath(), elsewhere.filePath("alias.so"));
    qputenv("ECHO_ANNOUNCES", "1");
    // The macro asks for "alias" each time while the option is spelled in three ways, so what has
    // to match is the file found and not the text of the name.
    for (const QString& allowed : {QString("alias"), QString("alias.so"), elsewhere.filePath("alias.so")})
        EXPECT_THAT(load("alias", "--allow-library " + allowed), Prints("echo was opened\n")) << allowed;

    // An option that finds nothing brings a warning and grants nothing: the question is still
    // asked, and "no" is obeyed.
    const CommandResult unknown = load("alias", "--allow-library nosuch", "no\n");
    EXPECT_THAT(unknown, FailsWith(1, "Permission denied to load this library"));
    EXPECT_THAT(unknown.err,
                Says("zodar: warning: --allow-library nosuch names no library that can be loaded\n"));
    qunsetenv("ECHO_ANNOUNCES");
}

TEST_F(FfiCommand, NeverLoadsFromTheCurrentFolderOrFromTheSuite)
{
    const QString own = vrx::dirs::frameworkLibrary("zodar");
    const QString text = folder.write("text.so", "no library");
    QFile::link(own, elsewhere.filePath("link.so"));

    // The text file is reported as not found by its relative and by its full path, whatever the
    // option allows. The link to the suite's own library fails differently: it is found, but
    // consent on the command line does not open it.
    EXPECT_THAT(load("./text.so", "--allow-library " + text), FailsWith(1, "Library not found"));
    EXPECT_THAT(load(text, "--allow-library " + text), FailsWith(1, "Library not found"));
    EXPECT_THAT(load("link", "--allow-library " + own),
                FailsWith(1, "Permission denied to load this library"));
}

// The user is asked about the file that is loaded, and not at all when there is none.
TEST_F(FfiCommand, TakesALinkerScriptForTheLibraryItNames)
{
    // The script lists a static archive, which cannot be loaded at run time, ahead of the shared
    // library, so the search has to pass over the first entry to reach the second.
    const QString script =
        "/* GNU ld script */\nOUTPUT_FORMAT(elf64-x86-64)\nGROUP ( %1 AS_NEEDED ( %2 ) )\n";
    const QString archive = folder.write("libstatic.a", "!<arch>\n");
    // A copy and not a link, so that its canonical path differs from that of the original echo
    // library and the question can be tied to this file.
    QFile::copy(echoPath(), elsewhere.filePath("libecho.so.1"));
    elsewhere.write("libechoing.so", script.arg(archive, elsewhere.filePath("libecho.so.1")).toUtf8());
    elsewhere.write("libnothing.so", script.arg(archive, elsewhere.filePath("libnone.so.1")).toUtf8());
    const QString asked = "Let the macro load the native library ";

    // With glibc, the development file libc.so is itself a linker script, and the question must
    // name the C library that it leads to.
    const CommandResult libc = load("libc", "", "yes\n");
    EXPECT_EQ(libc.status, 0) << libc.err;
    // RTLD_NOLOAD gives a handle to the C library that this process already has, without loading
    // anything. Its link map tells the file's real path. The handle counts as a reference, which
    // dlclose() gives back.
    void* const loaded = dlopen(LIBC_SO, RTLD_LAZY | RTLD_NOLOAD);
    link_map* file = nullptr;
    ASSERT_TRUE(loaded && dlinfo(loaded, RTLD_DI_LINKMAP, &file) == 0);
    EXPECT_THAT(libc.err, Says(asked + QFileInfo(file->l_name).canonicalFilePath() + "?"));
    dlclose(loaded);
    EXPECT_THAT(load("libechoing", "", "yes\n").err,
                Says(asked + QFileInfo(elsewhere.filePath("libecho.so.1")).canonicalFilePath() + "?"));
    // The script is reached by name and by path, and the archive directly. "yes" stands ready as
    // the answer, so the failure cannot come from missing consent.
    for (const QString& name : {QString("libnothing"), elsewhere.filePath("libnothing.so"), archive}) {
        const CommandResult nothing = load(name, "", "yes\n");
        EXPECT_THAT(nothing, FailsWith(1, "Library not found")) << name;
        EXPECT_THAT(nothing.err, Not(Says(asked))) << name;
    }
}

TEST_F(FfiCommand, TheExampleCallsLibmAndSortsWithQsort)
{
    // Two answers are supplied, one for each library that the example opens.
    const CommandResult result = zodar("run " + SourcePath("examples/native.js"), "yes\nyes\n");
    EXPECT_THAT(result.out, AllOf(Says("cos(pi) = -1\n"), Says("sorted: -7 0 3 19 42\n"))) << result.err;
}
