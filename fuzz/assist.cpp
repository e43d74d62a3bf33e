// Every request about any text, at any position, has an answer.

#include "analysis/assist/assistant.h"
#include "analysis/inference/environment.h"
#include "analysis/syntax/parser.h"

#include <suite/dirs.h>

#include <cstdlib>

using namespace KJSLint;

// Parses the input as a script, runs the binding passes over it and puts completion, scope,
// quick-info and expression queries to an assistant at positions spread over the text. The context
// is static and serves input after input, while parser and assistant are new each time. Only the
// member list's result is checked; the other queries just have to return.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    constexpr int kPositionsPerText = 16;

    KJSEnvironment::Instance()->AddDefinitionFile(vrx::dirs::resources("data/js/ecmascript.json"));
    static KJSContext context(*KJSEnvironment::Instance(), nullptr);

    const QString text = QString::fromUtf8(data, static_cast<int>(size));
    KJSParserLoose parser;
    context.runBindingPasses({parser.Parse(text)});

    const KJSAssistant assistant(context, parser);
    // The step grows with the length, so at most 18 positions are tried: 40 characters give steps
    // of 3, from 41 down to -1.
    for (int cursor = text.size() + 1; cursor >= -1; cursor -= 1 + text.size() / kPositionsPerText) {
        int position = cursor;
        QString prefix;
        CompletionList list;
        assistant.ListMembersAt(position, prefix, CompletionFlag::Members | CompletionFlag::ValueHints, list);
        // A cursor past the end is at the end.
        if (position + prefix.size() != std::min(cursor, static_cast<int>(text.size())))
            std::abort();

        QSet<QString> names;
        assistant.scopeNamesAt(cursor, names);
        assistant.quickInfoAt(cursor, QuickInfoMode::Info);
        assistant.quickInfoAt(cursor, QuickInfoMode::Signature);
        assistant.expressionTextAt(cursor);
    }
    return 0;
}
