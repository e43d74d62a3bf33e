/*
 * Declares a recursive-descent parser and defines its most used steps inline. Parse() tokenizes
 * the text, resets the cursor and reads statements until the end of input, while the productions
 * call one another on that one cursor. Next() moves it forward, and Eat() and Expect() build on
 * Next(). A production creates its node through make() or makeAs() after its parts, as these take
 * the node's end from the last token consumed and its height from its children.
 */
#pragma once

#include "analysis/syntax/parser_base.h"
#include "analysis/syntax/token_tables.h"

#include <zodar/tokenizer.h>

#include <QScopedValueRollback>

#include <optional>

namespace KJSLint {

// A parser for code that is being typed; it takes any text. A missing punctuator is assumed, a missing node
// becomes a placeholder, and every loop ends as soon as one of its rounds consumes nothing.
class KJSParserLoose final : public KJSParserBase
{
public:
    AstNode* Parse(const QString& text) override;

    void Reset() override;
    JSTokenType Next() override;
    // EndOfInput until a token has been consumed, as typeOf() maps null to it.
    JSTokenType PrevType() const override { return typeOf(m_prevToken); }
    const JSToken* PrevToken() const override { return m_prevToken; }
    JSTokenType CurType() const override { return typeOf(m_curToken); }
    const JSToken* CurToken() const override { return m_curToken; }
    // EndOfInput when no token is left behind the cursor, so callers can compare the type without
    // a null test.
    JSTokenType PeekType() const override { return typeOf(PeekToken()); }
    const JSToken* PeekToken() const override;

private:
    using Token = JSTokenType;
    using NoInGuard = QScopedValueRollback<bool>;
    using Nesting = QScopedValueRollback<int>;

    // Start and end are equal for a node that consumed no token.
    struct Range
    {
        Position start;
        Position end;
    };

    struct PropertyKey
    {
        bool isWord(QStringView word) const;

        Owned<> node;
        bool computed = false;
    };

    // The two limits that keep a tree low: on productions inside one another, and on the height from which a
    // chain such as a+b+c or a.b.c takes no further link.
    static constexpr int kMaxNesting = 600;
    // A chain needs a limit of its own, because each link becomes the parent of the chain before
    // it: a long a+b+c grows in height although nothing in the source is nested.
    static constexpr int kMaxChainHeight = 1000;

    static Token typeOf(const JSToken* token) { return token ? token->type : Token::EndOfInput; }

    // parser.cpp
    std::size_t skipComments(std::size_t index) const;
    // The index must lie within the token list; comments from there on are passed over.
    void moveTo(std::size_t index);
    // Needs a current token, unlike CurType(), which accepts null.
    bool at(Token type) const { return m_curToken->type == type; }
    // For words such as "of" that the tokenizer delivers as plain identifiers, so only the text
    // tells them apart.
    bool atContextual(QStringView word) const
    {
        return at(Token::Identifier) && sameText(m_curToken->value, word);
    }
    bool Eat(Token type);
    bool EatContextual(QStringView word);
    bool Expect(Token type);
    // Reports nothing and returns false, which makes the result of Expect() false for a missing
    // token.
    bool OnUnexpected(int, const JSToken*) override { return false; }
    bool CanInsertSemicolon() const;
    bool IsLet() const;
    bool IsAsyncFunction() const;
    // Keep one lastRound per loop and start it at null, since the call both reads and updates it.
    bool continuesList(Token close, const JSToken*& lastRound) const;
    QStringView takeOperator();
    Range RangeFrom(const JSToken* start) const;
    Owned<Identifier> ParseIdent() override;
    Owned<Identifier> PlaceholderIdentifier() const;
    Owned<> PlaceholderString() const;
    Nodes<> ParseExprList(Token close);
    // May consume nothing, when the cursor is already on a separator or a closing bracket.
    Owned<> skipTooDeep();

    // A node from `start` to the last token consumed. Its fields must have been parsed before the call.
    template <class Node, class... Fields>
    Owned<Node> makeAs(AstNodeKind kind, const JSToken* start, Fields&&... fields) const;
    // Takes the first kind of the node's class. A class that serves several kinds, as
    // WhileStatement does for do-while, needs makeAs() for the others.
    template <class Node, class... Fields>
    Owned<Node> make(const JSToken* start, Fields&&... fields) const
    {
        return makeAs<Node>(Node::kFirstKind, start, std::forward<Fields>(fields)...);
    }

    // parse_statements.cpp
    Owned<> ParseStatement();
    // Null when a token was only skipped; ParseStatement() then calls it again.
    Owned<> dispatchStatement();
    Owned<> ParseExpressionStatement(Token first) override;
    Owned<Block> ParseBlock() override;
    Owned<> ParseEmptyStatement() override;
    Owned<> parseDebugger();
    Owned<> ParseBreakContinue(Token keyword) override;
    Owned<> ParseReturn() override;
    Owned<> ParseThrow() override;
    Owned<> ParseIf() override;
    Owned<> ParseWhile() override;
    Owned<> ParseWith() override;
    Owned<> ParseDoWhile() override;
    Owned<> ParseFor() override;
    // The result is of kind ForHead, ForInHead or ForOfHead, and ParseFor() casts it by that kind.
    Owned<> ParseForHead();
    Owned<> ParseVarStatement(bool isFor, VarDecKind kind) override;
    Owned<> ParseSwitch() override;
    Owned<> ParseTry() override;
    Owned<> parseParenthesized();
    template <class Node>
    Owned<> parseHeadAndBody();
    std::optional<VarDecKind> declarationKind() const;
    // True also when it has consumed the ";", so the caller must not look for another.
    bool endsWithoutOperand();

    // parse_expressions.cpp
    Owned<> ParseExpression();
    Owned<> ParseAssignExpr();
    bool isLoneOperand() const;
    Owned<> parseYield();
    Owned<> ParseConditionalExpr();
    Owned<> ParseBinaryOperand(int minPrec);
    Owned<> ParseBinaryRest(Owned<> left, const JSToken* start, int minPrec);
    Owned<> ParseUnaryExpr(bool sawUnary);
    Owned<> parsePostfix();
    Owned<> ParseSuffixes(Owned<> base, const JSToken* start, bool noCalls);
    Owned<> parseMemberName();
    template <class Node, class... Fields>
    Owned<> extendChain(AstNodeKind kind, const JSToken* start, Owned<>& chain, Fields&&... fields) const;
    // `binding` is true for declared names and catch parameters, false for the target of a for-in
    // or for-of loop that declares nothing.
    Owned<> ToAssignable(Owned<> node, bool binding) const;
    Owned<> toSimpleTarget(Owned<> node) const;
    static void toPattern(AstNode* node);

    // parse_operands.cpp
    Owned<> ParsePrimaryExpr();
    Owned<> parseLeaf(AstNodeKind kind);
    Owned<> parseNameOrArrow();
    Owned<> parseImportCall();
    Owned<> parseGroup();
    Owned<> ParseNewExpr();
    Owned<TemplateLiteral> ParseTemplateLiteral();
    Owned<TemplateElement> ParseTemplateElement();
    Owned<> ParseObjectLiteral();
    Owned<> parseObjectMember();
    PropertyKey ParsePropertyKey();
    void skipKeylessMember();

    // parse_functions.cpp
    Owned<> ParseFunctionStatement(bool isAsync) override;
    Owned<> ParseFunctionExpr(bool isAsync);
    Owned<FunctionNode> parseFunction(AstNodeKind kind, bool isAsync);
    Owned<FunctionNode> ParseMethodFunction(bool isGenerator, bool isAsync);
    Owned<FunctionNode> parseParamsAndBody(AstNodeKind kind, const JSToken* start, Owned<Identifier> id,
                                           int flags);
    Owned<> ParseArrowFunction(Nodes<> params, const JSToken* start, bool isAsync);
    // With `isRequired` false, null tells ParseVarStatement() that no plain name stands here and a
    // pattern may follow.
    Owned<Identifier> parseDeclaredName(bool isRequired);
    Owned<> ParseClass(bool isStatement) override;
    Owned<> ParseClassMember();

    // parse_modules.cpp
    Owned<> ParseImport() override;
    void ParseImportSpecifiers(Nodes<ImportSpecifier>& specifiers);
    Owned<ImportSpecifier> parseNamespaceImport();
    Owned<> ParseExport() override;
    Owned<> parseDefaultExport();
    Nodes<ExportSpecifier> ParseExportSpecifiers();

    // The token consumed last, null until there is one. It gives new nodes their end and decides
    // whether a line break lies before the current token.
    const JSToken* m_prevToken = nullptr;
    const JSToken* m_curToken = nullptr; // never null during a parse: the cursor stays on the end of input
    // Index of m_curToken in m_tokens. Comments count in it, so the entry behind it may be one.
    std::size_t m_cursor = 0;
    bool m_noIn = false;  // "in" is no operator, in the head of a for loop
    int m_lastLine = 0;   // of the token consumed last
    int m_lineIndent = 0; // the column of the first token consumed on that line
    // Depth of the productions now running; 1 in a statement that no other one encloses.
    // ParseStatement() compares it with kMaxNesting.
    int m_nesting = 0;
    // Kept, because the words that it has met come again in the next text.
    KJSTokenizerLoose m_tokenizer{m_source, m_tokens};
};

inline std::size_t KJSParserLoose::skipComments(std::size_t index) const
{
    // There is no bounds check: the loop relies on the list ending with the end of input, which is
    // no comment.
    while (isComment(m_tokens[index]->type))
        ++index;
    return index;
}

inline void KJSParserLoose::moveTo(std::size_t index)
{
    // The cursor is stored after the skip, so m_curToken is not a comment.
    m_cursor = skipComments(index);
    m_curToken = m_tokens[m_cursor].get();
}

// Inline, as every production calls it.
inline JSTokenType KJSParserLoose::Next()
{
    // At the end the cursor and m_prevToken stay as they are, so further calls do no harm to the
    // ranges of nodes still to be built. This also covers a null current token.
    if (CurType() == Token::EndOfInput)
        return Token::EndOfInput;

    m_prevToken = m_curToken;
    // Only the first token on a line sets the indent. With tokens at columns 4 and 8 of a new
    // line, it becomes 4 and stays 4.
    if (m_prevToken->start.line != m_lastLine) {
        m_lastLine = m_prevToken->start.line;
        m_lineIndent = m_prevToken->start.column;
    }
    // In range, because the current token is not the end of input and so has one after it.
    moveTo(m_cursor + 1);
    return m_prevToken->type;
}

inline bool KJSParserLoose::Eat(Token type)
{
    if (!at(type))
        return false;
    Next();
    return true;
}

inline KJSParserLoose::Range KJSParserLoose::RangeFrom(const JSToken* start) const
{
    const Position end = m_prevToken ? m_prevToken->end : Position();
    // If `start` is still the current token, nothing was consumed, and its own start would lie
    // behind the end. With the previous token ending at offset 10 and the current one starting at
    // 12, the range is 10 to 10 rather than 12 to 10.
    return {start == m_curToken ? end : start->start, end};
}

template <class Node, class... Fields>
Owned<Node> KJSParserLoose::makeAs(AstNodeKind kind, const JSToken* start, Fields&&... fields) const
{
    // The memory comes from the arena, so the node must not be used after the next parse rewinds
    // it.
    Owned<Node> node(std::construct_at(m_arena.allocate<Node>()));
    const Range range = RangeFrom(start);
    node->kind = kind;
    node->start = range.start;
    node->end = range.end;
    // The fields go in before the height is computed, as the loop below reads them back from the
    // node.
    node->setFields(std::forward<Fields>(fields)...);

    // A node stands one above its tallest child: heights 2 and 5 give 6. Null children, such as a
    // missing "else", do not count.
    const auto riseAbove = [&](const auto& child) {
        if (child)
            node->height = std::max<int>(node->height, child->height + 1);
    };
    node->forEachField([&](const auto& field) {
        // Sorts the fields at compile time into single children, lists of children and plain
        // values, which are passed over. front() is only checked for its type and not called, so
        // an empty list is fine.
        if constexpr (requires { field->height; })
            riseAbove(field);
        else if constexpr (requires { field.front()->height; })
            std::ranges::for_each(field, riseAbove);
    });
    return node;
}

} // namespace KJSLint
