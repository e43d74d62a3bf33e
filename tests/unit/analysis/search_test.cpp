#include "analysis/syntax/parser.h"
#include "analysis/syntax/search.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace KJSLint;

// In a text, "^" marks the offset. Each case gives the text of the node found there, or "-" for none.
TEST(NodeAt, IsTheInnermostTypableNodeAroundTheOffset)
{
    const std::pair<QString, QString> cases[] = {
        {"x = a.b^;", "a.b"},      // the end belongs to the node
        {"x = a.b^c;", "a.bc"},    // on the name after the dot, the whole member expression
        {"x = a[b^];", "b"},       // an index is an expression of its own
        {"x = f(a, ^b);", "b"},    // the deepest wins
        {"x = f(a,^ );", "(a, )"}, // a placeholder never does, its nearest typable ancestor does
        {"if (a) {^ }", "-"},      // statements and blocks are not typable
        {"function f() {^ }", "function f() { }"},
        {"a;^ ", "-"}, // outside the root
    };
    for (const auto& [marked, expected] : cases) {
        const int offset = marked.indexOf('^');
        const QString text = QString(marked).remove('^');
        KJSParserLoose parser;
        const AstNode* const root = parser.Parse(text);
        NodePath path;
        const AstNode* const found = findNodeAt(root, offset, &path);
        EXPECT_EQ(found ? text.mid(found->start.offset, found->end.offset - found->start.offset) : "-",
                  expected)
            << marked;
        if (found) {
            EXPECT_EQ(path.front(), root) << marked;
            EXPECT_EQ(path.back(), found) << marked;
        } else {
            EXPECT_TRUE(path.empty()) << marked;
        }
    }
}
