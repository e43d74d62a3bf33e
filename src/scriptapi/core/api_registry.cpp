#include "scriptapi/core/api_registry.h"

#include "bridge/addons/native_addons.h"
#include "scriptapi/core/type_table.h"
#include "scriptapi/vba/function_table.h"

#include <zodar/member_table.h>

namespace {

// What a global object's callbacks get as their object.
enum class Receiver { Nothing, IdeRoot };

struct GlobalObjectRow
{
    const char16_t* name;
    int typeId;
    Receiver receiver;
};

constexpr GlobalObjectRow kGlobalObjects[] = {
    {u"Debug", ScriptType::Debug, Receiver::IdeRoot},
    {u"Console", ScriptType::Console, Receiver::IdeRoot},
    {u"FileSystem", ScriptType::FileSystem, Receiver::Nothing},
    {u"FFI", ScriptType::Ffi, Receiver::IdeRoot},
    {u"Platform", ScriptType::Platform, Receiver::Nothing},
};

} // namespace

KZybApi_Mgr::KZybApi_Mgr(IKJSIDEInternals& ide) : m_ide(ide)
{
    RegisterGlobalFunctions();
}

void KZybApi_Mgr::RegisterGlobalFunctions()
{
    VbaGlobalDescriptors(&m_declarations);
    for (const GlobalFunctionRow& row : VbaGlobalFunctions())
        m_functions[row.name] = {row.handler, &m_declarations.Find(row.name)->info->signature()};
}

IKJSProject* KZybApi_Mgr::FindProject(IV8Project* project) const
{
    return project ? m_ide.FindProjectById(project) : nullptr;
}

void KZybApi_Mgr::NotifyAddons(void* argument)
{
    m_ide.GetNativeAddonTable()->NotifyAll(reinterpret_cast<std::intptr_t>(argument));
}

void KZybApi_Mgr::SetProjectObject(IV8Project* project, const char16_t* name, KJSVariant value, int typeId)
{
    m_projectObjects[project].insert_or_assign(std::u16string(NameView(name)),
                                               ProjectObject{std::move(value), typeId});
}

void KZybApi_Mgr::RemoveProjectObjects(IV8Project* project)
{
    // Out of the map before they are released, whatever that sets off.
    m_projectObjects.extract(project);
}

const KZybApi_Mgr::GlobalFunction* KZybApi_Mgr::FindGlobalFunction(std::u16string_view name) const
{
    const auto found = m_functions.find(name);
    return found == m_functions.end() ? nullptr : &found->second;
}

bool KZybApi_Mgr::FindGlobalObject(std::u16string_view name, KJSVariant& result, int* typeId) const
{
    const GlobalObjectRow* const row = std::ranges::find_if(
        kGlobalObjects, [name](const GlobalObjectRow& each) { return each.name == name; });
    if (row == std::end(kGlobalObjects))
        return false;

    if (row->receiver == Receiver::IdeRoot)
        result.SetObject(&m_ide);
    else
        result.SetInt(0, VT_DISPATCH);
    *typeId = row->typeId;
    return true;
}

bool KZybApi_Mgr::FindProjectObject(IV8Project* project, std::u16string_view name, KJSVariant& result,
                                    int* typeId) const
{
    const auto objects = m_projectObjects.find(project);
    if (objects == m_projectObjects.end())
        return false;
    const auto found = objects->second.find(name);
    if (found == objects->second.end())
        return false;
    result = found->second.value;
    *typeId = found->second.typeId;
    return true;
}

void KZybApi_Mgr::ListOwnGlobals(IJSPropertyList& sink) const
{
    for (const auto& [name, function] : m_functions)
        sink.AddValue(name.c_str(), MemberKind::Method, kNoMemberId, 0);
    for (const GlobalObjectRow& row : kGlobalObjects)
        sink.AddValue(row.name, MemberKind::ReadOnly, kNoMemberId, 0);
}

void KZybApi_Mgr::DeclareGlobalObjects(IJSPropertyList* list)
{
    for (const GlobalObjectRow& row : kGlobalObjects) {
        const MemberRow declaration{row.name, MemberKind::ReadOnly, 0, {{VT_UNKNOWN, row.typeId}}};
        DeclareMembers(list, {&declaration, 1});
    }
}

const JSConstructor* KZybApi_Mgr::CtorFuncTable::GetAt(std::size_t index)
{
    return index < Count() ? &OwnConstructors()[index] : nullptr;
}

std::size_t KZybApi_Mgr::CtorFuncTable::Count()
{
    return OwnConstructors().size();
}
