#pragma once

#include <zodar/project.h>

// In the project's order, held. A closed project has none.
inline std::vector<ComPtr<IKJSModuleCode>> CodeModulesOf(IKJSProject& project)
{
    std::vector<ComPtr<IKJSModuleCode>> found;
    IKJSModules* const modules = project.GetModules();
    for (int index = 0; modules && index < modules->GetCount(); ++index) {
        if (ComPtr<IKJSModuleCode> module = Query<IKJSModuleCode>(modules->GetItem(index)))
            found.push_back(std::move(module));
    }
    return found;
}
