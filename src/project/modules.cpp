#include "project/modules.h"

#include "project/closed_objects.h"

#include <suite/xml.h>

namespace {

QString defaultNameOf(ModuleType type)
{
    return type == ModuleType::Code ? QStringLiteral("Module%1") : QStringLiteral("UserForm%1");
}

} // namespace

IKJSModuleBase* KZybModules::FindByName(const char16_t* name)
{
    return FindItem([wanted = QStringView(name)](IKJSModuleBase* module) {
        return wanted.compare(QStringView(module->GetName()), Qt::CaseInsensitive) == 0;
    });
}

IKJSModuleBase* KZybModules::FindById(int id)
{
    return FindItem([id](IKJSModuleBase* module) { return module->GetId() == id; });
}

IKJSModuleBase* KZybModules::AddModule(ModuleType type, bool initFlag)
{
    const ComPtr self(this);
    const QString name = MakeModuleName(defaultNameOf(type), type);
    const ComPtr module = createModule(type, name, FreeId(*this), initFlag);
    InsertModule(module.get());
    return module && !module->IsClosing() ? module.get() : nullptr;
}

bool KZybModules::InsertModule(IKJSModuleBase* module)
{
    if (!module || module->IsClosing() || !isOpen() || IndexOf(module) >= 0)
        return false;

    const ComPtr held(module);
    ProjectOf(*GetOwner()).InvalidateAnalysis();
    const bool added = AddItem(module);
    NotifyIde(*module, NotifyId::ModuleInserted);
    return added;
}

bool KZybModules::RemoveItem(IKCoreObject* item)
{
    if (IKJSProject* const project = GetOwner())
        ProjectOf(*project).OnModuleRemoved(item);
    return KCoreObjectVector::RemoveItem(item);
}

void KZybModules::SaveXml(TiXmlElement& parent)
{
    for (const ComPtr<IKJSModuleBase>& module : Items()) {
        if (auto* const stored = dynamic_cast<IKStoredModule*>(module.get()))
            stored->SaveXml(parent);
    }
}

DocumentDamages KZybModules::LoadModule(const TiXmlElement& element)
{
    const bool isCode = element.ValueStr() == KZybModuleCode::kElement;
    if (!isCode && element.ValueStr() != KZybModuleDialog::kElement)
        return {};

    const ModuleType type = isCode ? ModuleType::Code : ModuleType::Dialog;
    DocumentDamages damage;
    QString name = vrx::xml::Attribute(element, "name");
    if (!CheckName(name) || FindByName(Utf16(name))) {
        name = MakeModuleName(defaultNameOf(type), type);
        damage |= DocumentDamage::ModuleRenamed;
    }
    int id = vrx::xml::IntAttribute(element, "id");
    if (FindById(id)) {
        id = FreeId(*this);
        damage |= DocumentDamage::ModuleRenumbered;
    }

    const ComPtr module = createModule(type, name, id, false);
    if (!module)
        return damage;
    if (dynamic_cast<IKStoredModule&>(*module).LoadXml(element))
        InsertModule(module.get());
    else
        module->Close();
    return damage;
}

QString KZybModules::MakeModuleName(const QString& format, ModuleType type)
{
    const auto isOfType = [type](const ComPtr<IKJSModuleBase>& module) { return module->GetType() == type; };
    for (auto number = std::ranges::count_if(Items(), isOfType) + 1;; ++number) {
        if (QString name = format.arg(number); !FindByName(Utf16(name)))
            return name;
    }
}

ComPtr<IKJSModuleBase> KZybModules::createModule(ModuleType type, const QString& name, int id, bool initFlag)
{
    if (!isOpen())
        return nullptr;

    if (type == ModuleType::Code) {
        const ComPtr module = nubo::KComObject<KOpenModuleCode>::Create();
        module->Init(GetOwner(), name, id, initFlag);
        return module;
    }
    if (type == ModuleType::Dialog) {
        const ComPtr module = nubo::KComObject<KOpenModuleDialog>::Create();
        module->Init(GetOwner(), name, id);
        return module;
    }
    return nullptr;
}
