// Any text parses. Its tokens are in order and inside it, and its tree can be walked and searched.

#include "analysis/syntax/parser.h"
#include "analysis/syntax/outmost_functions.h"
#include "analysis/syntax/search.h"

#include <cstdlib>

using namespace KJSLint;

namespace {

// Parses the input and aborts at the first broken rule. Tokens are checked in list order, each
// against the end of the one before. Then RangeCheck compares the offsets of the nodes it visits
// with the text length, a second visitor collects functions from the same tree, and node search is
// tried at the start, middle and end.
void require(bool holds)
{
    if (!holds)
        std::abort();
}

struct RangeCheck final : KJSAstVisitorBase
{
    explicit RangeCheck(int textLength) : length(textLength) {}

    void Visit(const AstNode* node) override
    {
        // Null passes and is still dispatched, so an absent node is no failure.
        require(!node
                || (0 <= node->start.offset && node->start.offset <= node->end.offset
                    && node->end.offset <= length));
        Dispatch(node);
    }

    int length;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const QString text = QString::fromUtf8(data, static_cast<int>(size));
    KJSParserLoose parser;
    const AstNode* const root = parser.Parse(text);

    Position reached;
    for (const TokenPtr& token : parser.tokens()) {
        // Gaps are allowed, overlaps are not: after a token ending at 5, the next may start at 7
        // but not at 4.
        require(reached.offset <= token->start.offset && token->start.offset <= token->end.offset);
        require(reached.line <= token->start.line && token->start.line <= token->end.line);
        require((token->type == JSTokenType::EndOfInput) == (token == parser.tokens().back()));
        reached = token->end;
    }
    require(reached.offset == text.size());

    RangeCheck(text.size()).Visit(root);
    std::vector<KJSOutMostFuncInfo> functions;
    KJSAstOutMostFuncVisitor(&functions).Visit(root);
    for (const int offset : {0, text.size() / 2, text.size()}) {
        NodePath path;
        const AstNode* const found = findNodeAt(root, offset, &path);
        require(found ? found == path.back() && found->contains(offset) : path.empty());
    }
    return 0;
}
