#include <zodar/debug_console.h>

#include "core/internals.h"
#include "scriptapi/core/display_text.h"

#include <zodar/engine.h>
#include <zodar/member_table.h>
#include <zodar/notify.h>

namespace {

enum class DebugMember { Print, GC, ShowWeak };
enum class ConsoleMember { Log, Clear };

IKJSIDE* ideAt(void* object)
{
    return static_cast<IKJSIDE*>(static_cast<IUnknown*>(object));
}

// Every piece but the last is filled up to the start of the next print zone.
QString printLine(JSApiArguments& arguments)
{
    constexpr int kZoneWidth = 14;

    QString line;
    for (int index = 0; index < arguments.count; ++index) {
        const QString piece = DisplayText(arguments[index]);
        line += piece;
        if (index + 1 < arguments.count)
            line += QString(kZoneWidth - piece.size() % kZoneWidth, u' ');
    }
    return line;
}

} // namespace

void KZybDebug::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                              JSApiMethod& method, IJSPropertyList* members)
{
    static const MemberRow kMembers[] = {
        {u"Print",
         MemberKind::Method,
         DebugMember::Print,
         VT_EMPTY,
         {{VT_VARIANT, u"PrintText", ParamOption::ParamArray}}},
        {u"GC", MemberKind::Method, DebugMember::GC},
        {u"ShowWeak",
         MemberKind::Method,
         DebugMember::ShowWeak,
         VT_EMPTY,
         {{VT_VARIANT, nullptr, ParamOption::ParamArray}}},
    };
    getter = GetInMainThread;
    setter = SetInMainThread;
    method = ExecuteInMainThread;
    DeclareMembers(members, kMembers);
}

HRESULT KZybDebug::GetInMainThread(bool, const JSContextEnv&, int, void*, KJSVariant&, JSApiObject*,
                                   KJSVariant&)
{
    return S_OK;
}

HRESULT KZybDebug::SetInMainThread(const JSContextEnv&, int, void*, KJSVariant&, KJSVariant&)
{
    return S_OK;
}

HRESULT KZybDebug::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                       JSApiArguments& arguments, KJSVariant&, JSApiObject*, KJSVariant&)
{
    IKJSIDE* const ide = ideAt(object);
    if (!ide)
        return S_OK;
    switch (static_cast<DebugMember>(memberId)) {
    case DebugMember::Print:
        ide->Notify281(MakeBstr(printLine(arguments)).get());
        break;
    case DebugMember::GC:
        if (IV8Engine* const engine = Internals(*ide).GetEngine())
            engine->CollectGarbage();
        break;
    case DebugMember::ShowWeak:
        if (IV8Engine* const engine = Internals(*ide).GetEngine())
            engine->ShowWeak();
        break;
    }
    return S_OK;
}

void KZybConsole::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                JSApiMethod& method, IJSPropertyList* members)
{
    static const MemberRow kMembers[] = {
        {u"log", MemberKind::Method, ConsoleMember::Log, VT_EMPTY, {{VT_VARIANT, u"PrintText"}}},
        {u"clear", MemberKind::Method, ConsoleMember::Clear, VT_EMPTY},
    };
    getter = GetInMainThread;
    setter = SetInMainThread;
    method = ExecuteInMainThread;
    DeclareMembers(members, kMembers);
}

HRESULT KZybConsole::GetInMainThread(bool, const JSContextEnv&, int, void*, KJSVariant&, JSApiObject*,
                                     KJSVariant&)
{
    return S_OK;
}

HRESULT KZybConsole::SetInMainThread(const JSContextEnv&, int, void*, KJSVariant&, KJSVariant&)
{
    return S_OK;
}

HRESULT KZybConsole::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                         JSApiArguments& arguments, KJSVariant&, JSApiObject*, KJSVariant&)
{
    IKJSIDE* const ide = ideAt(object);
    if (!ide)
        return S_OK;
    switch (static_cast<ConsoleMember>(memberId)) {
    case ConsoleMember::Log:
        ide->Notify281(MakeBstr(arguments.count > 0 ? DisplayText(arguments[0]) : QString()).get());
        break;
    case ConsoleMember::Clear:
        Notify(*ide, NotifyId::OutputCleared, ide);
        break;
    }
    return S_OK;
}
