#pragma once

#include "project/model.h"

#include <zodar/core_object_vector.h>

class TiXmlElement;

class KZybModules : public KCoreObjectVector<IKJSModules, IKJSModuleBase>
{
public:
    IKJSProject* GetOwner() override { return ParentAs<IKJSProject>(*this); }
    IKJSModuleBase* GetItem(int index) override { return At(index); }
    IKJSModuleBase* FindByName(const char16_t* name) override;
    IKJSModuleBase* FindById(int id) override;
    IKJSModuleBase* AddModule(ModuleType type, bool initFlag) override;
    bool InsertModule(IKJSModuleBase* module) override;
    bool RemoveItem(IKCoreObject* item) override;

    // Appends each module's element.
    void SaveXml(TiXmlElement& parent);
    // Adds the module that the element stores, if it is a module's. A name or an id that the project cannot
    // tell from another's is replaced, as AddModule() would choose it, and that is answered.
    DocumentDamages LoadModule(const TiXmlElement& element);

    // The modules of one class, in order, held.
    template <class Module>
    std::vector<ComPtr<Module>> ItemsOf() const
    {
        std::vector<ComPtr<Module>> modules;
        for (int index = 0; IKJSModuleBase* const item = At(index); ++index) {
            if (auto* const module = dynamic_cast<Module*>(item))
                modules.emplace_back(module);
        }
        return modules;
    }

private:
    bool isOpen() { return HasParent() && !IsClosing(); }
    QString MakeModuleName(const QString& format, ModuleType type);
    ComPtr<IKJSModuleBase> createModule(ModuleType type, const QString& name, int id, bool initFlag);
};
