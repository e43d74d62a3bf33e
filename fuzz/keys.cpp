// Any text is refused or becomes keys, no more of them than it has characters, each with a sound count.

#include "scriptapi/vba/key_notation.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const QString text = QString::fromUtf8(data, static_cast<int>(size));
    const auto tokens = ParseKeys(text);
    if (!tokens)
        return 0;
    if (std::ssize(*tokens) > text.size())
        std::abort();
    for (const KeyToken& token : *tokens) {
        const auto isModifier = [](QChar sign) { return QStringView(u"+^%").contains(sign); };
        if (token.count < 1 || token.count > 65'535 || !std::ranges::all_of(token.modifiers, isModifier))
            std::abort();
    }
    return 0;
}
