#pragma once

#include "analysis/syntax/ast.h"

namespace KJSLint {

class ITokenEnum
{};

// Keeps the text, the tokens and the tree of the last parse; the next parse replaces all three.
class KJSParserBase : public ITokenEnum
{
public:
    // Null before the first parse.
    AstNode* root() const { return m_root.get(); }
    // Comments included.
    const TokenList& tokens() const { return m_tokens; }
    const QString& source() const { return m_source; }

    // The token cursor. It passes over comments, which only the two Peek operations see.
    virtual void Reset() = 0;
    // The type of the token that it consumed.
    virtual JSTokenType Next() = 0;
    virtual JSTokenType PrevType() const = 0;
    virtual const JSToken* PrevToken() const = 0;
    virtual JSTokenType CurType() const = 0;
    virtual const JSToken* CurToken() const = 0;
    virtual JSTokenType PeekType() const = 0;
    virtual const JSToken* PeekToken() const = 0;

    virtual ~KJSParserBase() = default;

    // The Program, which stays the parser's.
    virtual AstNode* Parse(const QString& text) = 0;

protected:
    virtual bool OnUnexpected(int code, const JSToken* token) = 0;
    virtual Owned<Identifier> ParseIdent() = 0;
    virtual Owned<Block> ParseBlock() = 0;
    virtual Owned<> ParseBreakContinue(JSTokenType keyword) = 0;
    virtual Owned<> ParseDoWhile() = 0;
    virtual Owned<> ParseFor() = 0;
    virtual Owned<> ParseClass(bool isStatement) = 0;
    virtual Owned<> ParseIf() = 0;
    virtual Owned<> ParseReturn() = 0;
    virtual Owned<> ParseSwitch() = 0;
    virtual Owned<> ParseThrow() = 0;
    virtual Owned<> ParseTry() = 0;
    virtual Owned<> ParseVarStatement(bool isFor, VarDecKind kind) = 0;
    virtual Owned<> ParseWhile() = 0;
    virtual Owned<> ParseWith() = 0;
    virtual Owned<> ParseEmptyStatement() = 0;
    virtual Owned<> ParseImport() = 0;
    virtual Owned<> ParseExport() = 0;
    virtual Owned<> ParseFunctionStatement(bool isAsync) = 0;
    // Null when it only skipped a token that starts no statement.
    virtual Owned<> ParseExpressionStatement(JSTokenType first) = 0;

    mutable NodeArena m_arena;
    Owned<> m_root;
    TokenList m_tokens;
    QString m_source;
};

} // namespace KJSLint
