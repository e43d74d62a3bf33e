#include "host/host.h"
#include "support/ratio.h"

#include <zodar/function.h>

namespace {

// One module of functions that are ten lines long, each with a description and a bookmark.
QByteArray storedProject(int functionCount)
{
    QString code;
    QString marks;
    QString data;
    for (int index = 0; index < functionCount; ++index) {
        code +=
            QString("function f%1(a, b)\n{\n").arg(index) + QString("    a += b * 2;\n").repeated(7) + "}\n";
        marks += QString("<bookmarks linenumber='%1'/>").arg(index * 10);
        data += QString("<functiondata name='f%1'><description>Adds</description></functiondata>").arg(index);
    }
    return QString("<document><codemodule name='Big' id='1'><codetext>%1</codetext>%2</codemodule>"
                   "<functionsdata>%3</functionsdata></document>")
        .arg(code, marks, data)
        .toUtf8();
}

Ratio::Side openListAndSave(int functionCount)
{
    return [functionCount](benchmark::State& state) {
        Host host;
        const QByteArray stored = storedProject(functionCount);
        for (auto _ : state) {
            IKJSProject& project = host.open("Big", stored);
            for (int index = 0; IKJSFunction* const function = project.GetFunctions()->GetItem(index);
                 ++index)
                benchmark::DoNotOptimize(function->GetModule()->GetFunctionStartLine(function->GetName()));
            benchmark::DoNotOptimize(SaveProject(project));
            host.close(project);
        }
    };
}

const Ratio projectGrowth("project_growth", 15, openListAndSave(10'000), openListAndSave(1'000));

} // namespace
