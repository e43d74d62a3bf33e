// Any bytes open as a project. What it saves opens with the same modules and saves the same lines again,
// though marks may come in another order; closing leaves nothing alive.

#include "host/host.h"

#include <algorithm>
#include <cstdlib>

namespace {

QStringList modulesOf(IKJSProject& project)
{
    QStringList modules;
    for (int index = 0; IKJSModuleBase* const module = project.GetModules()->GetItem(index); ++index) {
        const ComPtr code = Query<IKJSModuleCode>(module);
        modules.append(QString::number(module->GetId())
                       + (code ? code->GetDocument()->ToPlainText() : QString("form")));
    }
    return modules;
}

QByteArrayList sortedLines(const QByteArray& document)
{
    QByteArrayList lines = document.split('\n');
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    static Host host;
    const int liveObjects = LiveObjectCount();

    IKJSProject& first = host.open("First", QByteArray(data, static_cast<int>(size)));
    const QByteArray saved = SaveProject(first);
    IKJSProject& second = host.open("Second", saved);
    if (modulesOf(first) != modulesOf(second) || sortedLines(SaveProject(second)) != sortedLines(saved))
        std::abort();

    host.close(first);
    host.close(second);
    if (LiveObjectCount() != liveObjects)
        std::abort();
    return 0;
}
