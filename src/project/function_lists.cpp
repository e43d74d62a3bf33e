/*
 * Keeps an index beside each ordered list of functions: from function to text range in a module,
 * from name to function in a project. The module's searches first ask the project for its
 * functions, which brings the module's own list up to date, and only then read list and ranges.
 * Adding and removing change index and list together.
 */
#include "project/function_lists.h"

IKJSFunction* KZybModuleFunctions::FindByName(const char16_t* name)
{
    IKJSProjFuncs* const all = refresh();
    IKJSFunction* const function = all ? all->FindByName(name) : nullptr;
    // The project's search covers functions of other modules too. One of those has no range here,
    // so it gives null, as does an unknown name.
    return GetRange(function) ? function : nullptr;
}

IKJSFunction* KZybModuleFunctions::FindByPosition(int offset)
{
    refresh();
    return FindItem([&](IKJSFunction* function) { return GetRange(function)->HasOffset(offset); });
}

const KZybFunctionRange* KZybModuleFunctions::GetRange(IKJSFunction* function)
{
    const auto found = m_ranges.find(function);
    return found == m_ranges.end() ? nullptr : &found->second;
}

std::list<IKJSFunction*> KZybModuleFunctions::FindAllByLine(int line)
{
    refresh();
    std::list<IKJSFunction*> functions;
    for (int index = 0; IKJSFunction* const function = At(index); ++index) {
        if (GetRange(function)->HasLine(line))
            functions.push_back(function);
    }
    return functions;
}

void KZybModuleFunctions::Add(IKJSFunction* function, const KZybFunctionRange& range)
{
    if (function->IsClosing())
        return;
    // A function added twice keeps its first range.
    m_ranges.try_emplace(function, range);
    AddItem(function);
}

bool KZybModuleFunctions::RemoveItem(IKCoreObject* item)
{
    m_ranges.erase(item);
    return KZybFunctionList::RemoveItem(item);
}

IKJSProjFuncs* KZybModuleFunctions::refresh()
{
    IKJSModuleCode* const module = GetCodeModule();
    IKJSProject* const project = module ? module->GetProject() : nullptr;
    return project ? project->GetFunctions() : nullptr;
}

IKJSFunction* KZybProjFunctions::FindByName(const char16_t* name)
{
    auto found = name ? m_byName.find(name) : m_byName.end();
    if (found == m_byName.end() && name && name[0] == u'\\') {
        if (const std::optional<QString> read = MacroNameAsRead(QStringView(name)))
            found = m_byName.find(std::u16string_view(Utf16(*read)));
    }
    return found == m_byName.end() ? nullptr : found->second;
}

void KZybProjFunctions::Add(IKJSFunction* function)
{
    if (function->IsClosing())
        return;
    // The first function of a name keeps the entry; a later namesake is found only through the
    // list.
    m_byName.try_emplace(function->GetName(), function);
    AddItem(function);
}

bool KZybProjFunctions::RemoveItem(IKCoreObject* item)
{
    // A namesake that never got the entry must not take away the one that has it.
    if (const ComPtr function = Query<IKJSFunction>(item);
        function && function == FindByName(function->GetName()))
        m_byName.erase(function->GetName());
    return KZybFunctionList::RemoveItem(item);
}
