#pragma once

#include "host/host_test.h"
#include "support/sink.h"

using testing::ElementsAre;
using testing::IsEmpty;

// The ids that an object announces, of those asked for.
class Heard
{
public:
    Heard(IKCoreObject& object, std::vector<NotifyId> wanted)
        : m_sink(object, [this, wanted](zutNotify& notify) {
              if (std::ranges::count(wanted, notify.id) > 0)
                  m_ids.push_back(notify.id);
          })
    {}

    std::vector<NotifyId> take() { return std::exchange(m_ids, {}); }

private:
    std::vector<NotifyId> m_ids;
    Sink m_sink;
};

inline QString TextOf(IKJSModuleBase& module)
{
    return Query<IKJSModuleCode>(&module)->GetDocument()->ToPlainText();
}

template <class Collection>
QStringList NamesOf(Collection* collection)
{
    QStringList names;
    for (int index = 0; index < collection->GetCount(); ++index)
        names.append(printable(collection->GetItem(index)->GetName()));
    return names;
}

// With one open project that has no modules.
class ProjectTest : public HostTest
{
protected:
    IKJSModuleCode& addModule(const QString& text = {})
    {
        const ComPtr module = Query<IKJSModuleCode>(modules.AddModule(ModuleType::Code, false));
        module->GetDocument()->SetPlainText(text);
        return *module;
    }

    IKJSFunction* function(const char16_t* name) { return project.GetFunctions()->FindByName(name); }

    IKJSProject& project = host.open("Book");
    IKJSModules& modules = *project.GetModules();
};
