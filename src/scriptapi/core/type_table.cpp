#include "scriptapi/core/type_table.h"

#include "scriptapi/objects/platform.h"
#include "scriptapi/vba/enumerations.h"

#include <zodar/debug_console.h>

namespace {

struct TypeRow
{
    int typeId;
    JSTypeInfo info;
};

constexpr TypeRow kTypes[] = {
    {ScriptType::Debug, {KZybDebug::GetProperties, u"Debug"}},
    {ScriptType::Console, {KZybConsole::GetProperties, u"Console"}},
    {ScriptType::Platform, {KJSPlatform::GetProperties, u"Platform"}},
    {ScriptType::MsgBoxStyle, {JSMsgBoxStyle::GetProperties, u"JSMsgBoxStyle"}},
    {ScriptType::MsgBoxResult, {JSMsgBoxResult::GetProperties, u"JSMsgBoxResult"}},
    {ScriptType::AppWinStyle, {JSAppWinStyle::GetProperties, u"JSAppWinStyle"}},
    {ScriptType::FileAttribute, {JSFileAttribute::GetProperties, u"JSFileAttribute"}},
    {ScriptType::OpenMode, {JSOpenMode::GetProperties, u"JSOpenMode"}},
    {ScriptType::OpenAccess, {JSOpenAccess::GetProperties, u"JSOpenAccess"}},
    {ScriptType::OpenLock, {JSOpenLock::GetProperties, u"JSOpenLock"}},
};

constexpr std::array<JSConstructor, 0> kConstructors{};

} // namespace

const JSTypeInfo* FindOwnType(int typeId)
{
    const TypeRow* const row = std::ranges::find(kTypes, typeId, &TypeRow::typeId);
    return row == std::end(kTypes) ? nullptr : &row->info;
}

bool DescribeOwnType(int typeId, JSApiObject* type)
{
    const JSTypeInfo* const info = FindOwnType(typeId);
    if (info && type)
        *type = {info->getProperties, typeId};
    return info != nullptr;
}

std::span<const JSConstructor> OwnConstructors()
{
    return kConstructors;
}
