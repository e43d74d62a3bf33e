#pragma once

#include "project/model.h"

#include <zodar/core_object_vector.h>
#include <zodar/function.h>

#include <optional>
#include <string_view>
#include <unordered_map>

// The name of a macro as JavaScript reads it, when it is one that may begin with an escape.
std::optional<QString> MacroNameAsRead(QStringView name);

template <class Interface>
class KZybFunctionList : public KCoreObjectVector<Interface, IKJSFunction>
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<Interface, IKJSFuncsBase, IKCoreObject>(this, iid, object);
    }

    IKJSFunction* GetItem(int index) override { return this->At(index); }

    // From the last to the first.
    void Clear()
    {
        while (IKJSFunction* const last = this->At(this->GetCount() - 1))
            this->RemoveItem(last);
    }
};

class KZybModuleFunctions : public KZybFunctionList<IKJSModuleFuncs>
{
public:
    // The three searches bring the list up to date first.
    IKJSFunction* FindByName(const char16_t* name) override;
    IKJSModuleCode* GetCodeModule() override { return ParentAs<IKJSModuleCode>(*this); }
    IKJSFunction* FindByPosition(int offset) override;
    const KZybFunctionRange* GetRange(IKJSFunction* function) override;
    std::list<IKJSFunction*> FindAllByLine(int line) override;

    void Add(IKJSFunction* function, const KZybFunctionRange& range);
    bool RemoveItem(IKCoreObject* item) override;
    void OnDetached() override { m_ranges.clear(); }

private:
    // The project's list; null once the module is closed.
    IKJSProjFuncs* refresh();

    std::unordered_map<IKCoreObject*, KZybFunctionRange> m_ranges;
};

class KZybProjFunctions : public KZybFunctionList<IKJSProjFuncs>
{
public:
    // Also by a spelling with an escape, under which a macro may have been recorded.
    IKJSFunction* FindByName(const char16_t* name) override;
    IKJSProject* GetProject() override { return ParentAs<IKJSProject>(*this); }

    void Add(IKJSFunction* function);
    bool RemoveItem(IKCoreObject* item) override;
    void OnDetached() override { m_byName.clear(); }

private:
    // Each key is its function's own text.
    std::unordered_map<std::u16string_view, IKJSFunction*> m_byName;
};
