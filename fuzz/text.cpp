// Any sequence of edits, edit blocks, moves, folds, undo and redo leaves a code document as it leaves a plain
// string, ends, and keeps the fold state of the module's windows in order.

#include "host/host.h"
#include "unit/text/document_model.h"

#include <zodar/module.h>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static Host host;
    static IKJSModuleCode& module =
        *Query<IKJSModuleCode>(host.open("Text").GetModules()->AddModule(ModuleType::Code, false)).get();
    static IKZybModuleWindow* const other = module.GetWindows()->CreateWindow(true);

    const unsigned char* const end = data + size;
    DocumentModel model(
        [&](int bound) {
            int choice = 0;
            for (int reach = 1; reach < bound && data != end; reach *= 256)
                choice = choice * 256 + *data++;
            return choice % bound;
        },
        *module.GetDocument(), {module.GetWindow(), other});
    while (data != end)
        model.step();
    model.undoAndRedoEverything();
    return 0;
}
