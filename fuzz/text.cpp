// Any sequence of edits, edit blocks, moves, undo and redo leaves a code document as it leaves a plain
// string.

#include "unit/text/document_model.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const unsigned char* const end = data + size;
    DocumentModel model([&](int bound) {
        int choice = 0;
        for (int reach = 1; reach < bound && data != end; reach *= 256)
            choice = choice * 256 + *data++;
        return choice % bound;
    });
    while (data != end)
        model.step();
    model.undoAndRedoEverything();
    return 0;
}
