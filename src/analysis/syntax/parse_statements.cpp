/*
 * Turns the tokens at the cursor into statement nodes by recursive descent. ParseStatement()
 * limits the depth and repeats dispatchStatement(), which picks a production by the token at the
 * cursor. A production consumes its keyword, reads its parts in source order and builds its node
 * last, because a node ends at the token consumed last. The productions share the cursor,
 * m_nesting and m_noIn; guards put the latter two back on return.
 */
#include "analysis/syntax/parser.h"

namespace KJSLint {

Owned<> KJSParserLoose::ParseStatement()
{
    // The guard puts the old depth back on every way out. A statement directly in the program runs
    // at depth 1, one inside its block at 2 or more.
    const Nesting nesting(m_nesting, m_nesting + 1);
    if (m_nesting > kMaxNesting) {
        const JSToken* const start = CurToken();
        skipTooDeep();
        // skipTooDeep() stops in front of a separator, even when that is the first token. Left
        // there, it could cause a round without progress, which ends the list around this
        // statement.
        if (!Eat(Token::Semicolon))
            Eat(Token::Comma);
        return makeAs<AstNode>(Kind::EmptyStatement, start);
    }

    // After a token that starts no statement, the next statement takes its place.
    Owned<> statement;
    // This ends, because ParseExpressionStatement() gives null only after it has consumed a token,
    // and gives an empty statement at the end of input.
    while (!statement)
        statement = dispatchStatement();
    return statement;
}

Owned<> KJSParserLoose::dispatchStatement()
{
    // Declarations and async functions come before the switch, as "let" and "async" depend on the
    // token after them. Where that does not fit, they reach the default case and are read as an
    // expression.
    if (const std::optional<VarDecKind> kind = declarationKind())
        return ParseVarStatement(false, *kind);
    if (IsAsyncFunction())
        return ParseFunctionStatement(true);

    // clang-format off
    switch (CurType()) {
    case Token::Break:
    case Token::Continue: return ParseBreakContinue(CurType());
    case Token::Class: return ParseClass(true);
    case Token::Debugger: return parseDebugger();
    case Token::Do: return ParseDoWhile();
    case Token::Export: return ParseExport();
    case Token::For: return ParseFor();
    case Token::Function: return ParseFunctionStatement(false);
    case Token::If: return ParseIf();
    case Token::Import: return ParseImport();
    case Token::Return: return ParseReturn();
    case Token::Switch: return ParseSwitch();
    case Token::Throw: return ParseThrow();
    case Token::Try: return ParseTry();
    case Token::While: return ParseWhile();
    case Token::With: return ParseWith();
    case Token::BraceL: return ParseBlock();
    case Token::Semicolon: return ParseEmptyStatement();
    default: return ParseExpressionStatement(CurType());
    }
    // clang-format on
}

std::optional<VarDecKind> KJSParserLoose::declarationKind() const
{
    if (at(Token::Var))
        return VarDecKind::Var;
    if (at(Token::Const))
        return VarDecKind::Const;
    // "let x" gives Let, while "let in o" gives nothing and is read as an expression.
    return IsLet() ? std::optional(VarDecKind::Let) : std::nullopt;
}

// Identifier ":" Statement | Expression ";"?
Owned<> KJSParserLoose::ParseExpressionStatement(Token first)
{
    const JSToken* const start = CurToken();
    Owned<> expression = ParseExpression();
    if (expression->isPlaceholder) {
        // The brace that closes the block is not skipped, or the block would swallow the functions after it.
        const auto atBlockEnd = [this] { return at(Token::BraceR) && m_nesting > 1; };
        if (!atBlockEnd())
            Next();
        // Looks again after the skip: with the closing brace or the end of input next, no
        // statement can take this one's place, so an empty one does. Null makes ParseStatement()
        // try once more.
        return atBlockEnd() || at(Token::EndOfInput) ? makeAs<AstNode>(Kind::EmptyStatement, start) : nullptr;
    }
    // The first token rules out a name in parentheses, and the kind rules out a longer expression
    // such as "a.b". The kind also makes the cast below valid.
    if (first == Token::Identifier && expression->kind == Kind::Identifier && Eat(Token::Colon)) {
        Owned<Identifier> label(static_cast<Identifier*>(expression.release()));
        // The body is parsed as an argument, hence before make() runs, so the labeled statement
        // ends where its body ends.
        return make<LabeledStatement>(start, std::move(label), ParseStatement());
    }
    Eat(Token::Semicolon);
    return make<ExpressionStatement>(start, std::move(expression));
}

// "{" Statement* "}"
// Without its "{" it leaves the "}" to what is around it, which would else swallow the functions after it.
Owned<Block> KJSParserLoose::ParseBlock()
{
    const JSToken* const start = CurToken();
    // False when the brace is missing; statements are read all the same.
    const bool isOpened = Expect(Token::BraceL);
    Nodes<> body(m_arena);
    for (const JSToken* lastRound = nullptr; continuesList(Token::BraceR, lastRound);)
        body.push_back(ParseStatement());
    if (isOpened)
        Eat(Token::BraceR);
    return make<Block>(start, std::move(body));
}

// ";"
Owned<> KJSParserLoose::ParseEmptyStatement()
{
    return parseLeaf(Kind::EmptyStatement);
}

// "debugger" ";"?
Owned<> KJSParserLoose::parseDebugger()
{
    const JSToken* const start = CurToken();
    Next();
    Eat(Token::Semicolon);
    return makeAs<AstNode>(Kind::DebuggerStatement, start);
}

// Consumes a keyword whose operand must begin on the same line.
bool KJSParserLoose::endsWithoutOperand()
{
    Next();
    // Next() has to come first, since the line break is looked for between the keyword, now the
    // previous token, and what follows. For "return" with "x" on the next line this gives true,
    // and x becomes a statement of its own. It is also true before "}" and at the end of input.
    return Eat(Token::Semicolon) || CanInsertSemicolon();
}

// ("break" | "continue") IdentifierName? ";"?
Owned<> KJSParserLoose::ParseBreakContinue(Token keyword)
{
    const JSToken* const start = CurToken();
    Owned<Identifier> label;
    if (!endsWithoutOperand()) {
        // Anything but a word leaves the label null and stays for the next statement.
        if (isWord(CurType()))
            label = ParseIdent();
        Eat(Token::Semicolon);
    }
    return makeAs<JumpStatement>(keyword == Token::Break ? Kind::BreakStatement : Kind::ContinueStatement,
                                 start, std::move(label));
}

// "return" Expression? ";"?
Owned<> KJSParserLoose::ParseReturn()
{
    const JSToken* const start = CurToken();
    Owned<> argument;
    if (!endsWithoutOperand()) {
        argument = ParseExpression();
        Eat(Token::Semicolon);
    }
    return makeAs<OperandNode>(Kind::ReturnStatement, start, std::move(argument));
}

// "throw" Expression ";"?
Owned<> KJSParserLoose::ParseThrow()
{
    const JSToken* const start = CurToken();
    Next();
    // No line break is looked for, unlike in ParseReturn(): an operand on the next line still
    // belongs to the throw.
    Owned<> argument = ParseExpression();
    Eat(Token::Semicolon);
    return makeAs<OperandNode>(Kind::ThrowStatement, start, std::move(argument));
}

// "(" Expression ")"
Owned<> KJSParserLoose::parseParenthesized()
{
    // Expect() consumes nothing when the parenthesis is missing, so "if a) b" and "if (a b" still
    // give a test and a body.
    Expect(Token::ParenL);
    Owned<> expression = ParseExpression();
    Expect(Token::ParenR);
    return expression;
}

// "if" "(" Expression ")" Statement ("else" Statement)?
Owned<> KJSParserLoose::ParseIf()
{
    const JSToken* const start = CurToken();
    Next();
    Owned<> test = parseParenthesized();
    Owned<> consequent = ParseStatement();
    // The consequent has already taken an "else" that it could use, so in "if (a) if (b) c; else
    // d" the inner if gets it. The ";" was consumed along with c, which leaves "else" at the
    // cursor.
    Owned<> alternate = Eat(Token::Else) ? ParseStatement() : nullptr;
    return make<Conditional>(start, std::move(test), std::move(consequent), std::move(alternate));
}

// ("while" | "with") "(" Expression ")" Statement
template <class Node>
Owned<> KJSParserLoose::parseHeadAndBody()
{
    const JSToken* const start = CurToken();
    Next();
    // The head stands before the body in the source, so it is read in a statement of its own; the
    // node takes the two the other way round.
    Owned<> head = parseParenthesized();
    return make<Node>(start, ParseStatement(), std::move(head));
}

Owned<> KJSParserLoose::ParseWhile()
{
    return parseHeadAndBody<WhileStatement>();
}

Owned<> KJSParserLoose::ParseWith()
{
    return parseHeadAndBody<WithStatement>();
}

// "do" Statement "while" "(" Expression ")" ";"?
Owned<> KJSParserLoose::ParseDoWhile()
{
    const JSToken* const start = CurToken();
    Next();
    Owned<> body = ParseStatement();
    // Text that stops after the body gets a placeholder as its test, so the field is not left
    // null.
    Owned<> test = Eat(Token::While) ? parseParenthesized() : PlaceholderIdentifier();
    Eat(Token::Semicolon);
    return makeAs<WhileStatement>(Kind::DoWhileStatement, start, std::move(body), std::move(test));
}

// "for" "await"? ForHead Statement
Owned<> KJSParserLoose::ParseFor()
{
    const JSToken* const start = CurToken();
    Next();
    const bool isAwait = Eat(Token::Await);
    Owned<> head = ParseForHead();
    Owned<> body = ParseStatement();
    // ParseForHead() makes nodes of three kinds, and the kind decides the cast: ForHead here,
    // ForEachHead for the other two.
    if (head->kind == Kind::ForHead)
        return make<ForStatement>(start, Owned<ForHead>(static_cast<ForHead*>(head.release())),
                                  std::move(body));

    const bool isOf = head->kind == Kind::ForOfHead;
    // "await" counts only with "of"; in "for await (k in o)" it is consumed and dropped.
    return makeAs<ForEachStatement>(isOf ? Kind::ForOfStatement : Kind::ForInStatement, start,
                                    Owned<ForEachHead>(static_cast<ForEachHead*>(head.release())),
                                    std::move(body), isOf && isAwait);
}

// "(" Init ("in" | "of") Expression ")" | "(" Init? ";" Expression? ";" Expression? ")"
Owned<> KJSParserLoose::ParseForHead()
{
    const JSToken* const start = CurToken();
    Expect(Token::ParenL);

    // Stays null in "for (;;)".
    Owned<> init;
    const std::optional<VarDecKind> declaration = declarationKind();
    if (declaration) {
        init = ParseVarStatement(true, *declaration);
    } else if (!at(Token::Semicolon)) {
        // Without the guard "k in o" would be read as one binary expression, and no "in" would be
        // left to find below. The old value is back at the end of this branch, ahead of the
        // expressions that follow.
        const NoInGuard noIn(m_noIn, true);
        init = ParseExpression();
    }

    if (at(Token::In) || atContextual(u"of")) {
        // Next() returns the type that it consumed; what is not "in" can only be "of" here.
        const Kind kind = Next() == Token::In ? Kind::ForInHead : Kind::ForOfHead;
        // The targets of a declaration were already made by ParseVarStatement(). An expression is
        // present here, as init is left null only with the cursor on a ";".
        if (!declaration)
            init = ToAssignable(std::move(init), false);
        Owned<> right = ParseExpression();
        Expect(Token::ParenR);
        return makeAs<ForEachHead>(kind, start, std::move(init), std::move(right));
    }

    // Each part is parsed only behind its own ";" and only if it is not empty. "for (;;)" takes
    // the first ";", sees the second and leaves test null, then takes the second, sees ")" and
    // leaves update null. "for (a)" has no ";" and leaves both null.
    Owned<> test = Eat(Token::Semicolon) && !at(Token::Semicolon) ? ParseExpression() : nullptr;
    Owned<> update = Eat(Token::Semicolon) && !at(Token::ParenR) ? ParseExpression() : nullptr;
    Expect(Token::ParenR);
    return make<ForHead>(start, std::move(init), std::move(test), std::move(update));
}

// ("var" | "let" | "const") Declarator ("," Declarator)* ";"?
// Declarator: Target ("=" AssignmentExpression)?
Owned<> KJSParserLoose::ParseVarStatement(bool isFor, VarDecKind kind)
{
    // A plain declaration sets false, so "in" is an operator there even where the flag was true
    // before.
    const NoInGuard noIn(m_noIn, isFor);
    const JSToken* const start = CurToken();
    Next();

    Nodes<VariableDeclarator> declarations(m_arena);
    // There is at least one round, so a lone "var" still gets a declarator.
    do {
        const JSToken* const first = CurToken();
        // A word that is a keyword only elsewhere, such as "await" or "let" in a script, names a var too.
        Owned<> target = parseDeclaredName(false);
        // No plain name stands here, as with "{a}" or "[a]": the pattern is read as a literal
        // first and then converted.
        if (!target)
            target = ToAssignable(ParsePrimaryExpr(), true);
        // Only an assignment expression, since a comma starts the next declarator: "a = 1, b = 2"
        // gives two.
        Owned<> init = Eat(Token::Assign) ? ParseAssignExpr() : nullptr;
        declarations.push_back(make<VariableDeclarator>(first, std::move(target), std::move(init)));
    } while (Eat(Token::Comma));

    // In a loop head the ";" is left for ParseForHead(), which tells by it whether a test follows.
    if (!isFor)
        Eat(Token::Semicolon);
    return make<VariableDeclaration>(start, std::move(declarations), kind);
}

// "switch" "(" Expression ")" "{" (("case" Expression | "default") ":" | Statement)* "}"
Owned<> KJSParserLoose::ParseSwitch()
{
    const JSToken* const start = CurToken();
    Next();
    Owned<> discriminant = parseParenthesized();
    Expect(Token::BraceL);

    Nodes<SwitchCase> cases(m_arena);
    const JSToken* caseStart = CurToken();
    Owned<> test;
    Nodes<> statements(m_arena);
    // Turns what was gathered since the last label into a case. It runs in front of each label and
    // once after the loop. Statements ahead of the first label become a case without a test.
    const auto closeCase = [&] {
        if (!test && statements.empty())
            return;
        // The exchanges hand over the test and the statements and leave both empty for the next
        // case.
        cases.push_back(make<SwitchCase>(caseStart, std::exchange(test, {}),
                                         std::exchange(statements, Nodes<>(m_arena))));
        caseStart = CurToken();
    };

    for (const JSToken* lastRound = nullptr; continuesList(Token::BraceR, lastRound);) {
        if (at(Token::Case) || at(Token::Default)) {
            // This comes before Next(), so that the old case ends ahead of this label and
            // caseStart lands on the label itself.
            closeCase();
            if (Next() == Token::Case)
                test = ParseExpression();
            Expect(Token::Colon);
        } else {
            statements.push_back(ParseStatement());
        }
    }
    // The last case is closed before the brace is consumed, or its range would take in the "}".
    closeCase();
    Eat(Token::BraceR);
    return make<SwitchStatement>(start, std::move(discriminant), std::move(cases));
}

// "try" Block ("catch" ("(" Target ")")? Block)? ("finally" Block)?
Owned<> KJSParserLoose::ParseTry()
{
    const JSToken* const start = CurToken();
    Next();
    Owned<Block> block = ParseBlock();

    Owned<CatchClause> handler;
    // The keyword is kept before Eat() moves on, so the clause starts at "catch".
    if (const JSToken* const keyword = CurToken(); Eat(Token::Catch)) {
        Owned<> param;
        if (Eat(Token::ParenL)) {
            param = ToAssignable(ParsePrimaryExpr(), true);
            Expect(Token::ParenR);
        }
        handler = make<CatchClause>(keyword, std::move(param), ParseBlock());
    }
    Owned<Block> finalizer = Eat(Token::Finally) ? ParseBlock() : nullptr;

    // A try with neither clause comes back as its bare block, with no TryStatement around it.
    if (!handler && !finalizer)
        return block;
    return make<TryStatement>(start, std::move(block), std::move(handler), std::move(finalizer));
}

} // namespace KJSLint
