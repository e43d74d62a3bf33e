#pragma once

// The types that name the constants of the built-in functions, for code assistance. They have no callbacks:
// the values come from data/js/zyb_enum.js.

#include <zodar/script_call.h>

#include <span>

void DeclareConstants(IJSPropertyList* list, std::span<const char16_t* const> names);

template <class Constants>
struct JSEnumeration
{
    static void GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                              JSApiMethod& method, IJSPropertyList* members)
    {
        getter = nullptr;
        setter = nullptr;
        method = nullptr;
        DeclareConstants(members, Constants::kNames);
    }
};

// clang-format off
struct JSMsgBoxStyle : JSEnumeration<JSMsgBoxStyle>
{
    static constexpr const char16_t* kNames[] = {
        u"jsAbortRetryIgnore", u"jsApplicationModal", u"jsCritical", u"jsDefaultButton1", u"jsDefaultButton2",
        u"jsDefaultButton3", u"jsDefaultButton4", u"jsExclamation", u"jsInformation", u"jsMsgBoxHelpButton",
        u"jsMsgBoxRight", u"jsMsgBoxRtlReading", u"jsMsgBoxSetForeground", u"jsOKCancel", u"jsOKOnly",
        u"jsQuestion", u"jsRetryCancel", u"jsSystemModal", u"jsYesNo", u"jsYesNoCancel"};
};

struct JSMsgBoxResult : JSEnumeration<JSMsgBoxResult>
{
    static constexpr const char16_t* kNames[] = {
        u"jsResultOK", u"jsResultCancel", u"jsResultAbort", u"jsResultRetry", u"jsResultIgnore",
        u"jsResultYes", u"jsResultNo"};
};

struct JSAppWinStyle : JSEnumeration<JSAppWinStyle>
{
    static constexpr const char16_t* kNames[] = {
        u"jsHide", u"jsMaximizedFocus", u"jsMinimizedFocus", u"jsMinimizedNoFocus", u"jsNormalFocus",
        u"jsNormalNoFocus"};
};

struct JSFileAttribute : JSEnumeration<JSFileAttribute>
{
    static constexpr const char16_t* kNames[] = {
        u"jsArchive", u"jsDirectory", u"jsHidden", u"jsNormal", u"jsReadOnly", u"jsSystem"};
};

struct JSOpenMode : JSEnumeration<JSOpenMode>
{
    static constexpr const char16_t* kNames[] = {
        u"jsAppend", u"jsBinary", u"jsInput", u"jsOutput", u"jsRandom"};
};

struct JSOpenAccess : JSEnumeration<JSOpenAccess>
{
    static constexpr const char16_t* kNames[] = {u"jsRead", u"jsWrite", u"jsReadWrite"};
};

struct JSOpenLock : JSEnumeration<JSOpenLock>
{
    static constexpr const char16_t* kNames[] = {
        u"jsShared", u"jsLockRead", u"jsLockWrite", u"jsLockReadWrite"};
};
// clang-format on
