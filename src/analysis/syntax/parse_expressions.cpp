// The operators, from the loosest to the tightest.

#include "analysis/syntax/parser.h"

namespace KJSLint {

// Adds a link to a chain that grows to the left; `chain` is among the fields. A chain that is too long only
// stretches over its further links.
template <class Node, class... Fields>
Owned<> KJSParserLoose::extendChain(AstNodeKind kind, const JSToken* start, Owned<>& chain,
                                    Fields&&... fields) const
{
    if (chain->height < kMaxChainHeight)
        return makeAs<Node>(kind, start, std::forward<Fields>(fields)...);
    chain->end = RangeFrom(start).end;
    return std::move(chain);
}

// AssignmentExpression ("," AssignmentExpression)*
Owned<> KJSParserLoose::ParseExpression()
{
    const JSToken* const start = CurToken();
    Owned<> first = ParseAssignExpr();
    if (!at(Token::Comma))
        return first;

    Nodes<> expressions(m_arena);
    expressions.push_back(std::move(first));
    while (Eat(Token::Comma))
        expressions.push_back(ParseAssignExpr());
    return makeAs<ExpressionList>(Kind::SequenceExpression, start, std::move(expressions));
}

// An operand of one token that a list, a statement or a bracket ends, such as most arguments, gives a primary
// expression that no layer of operators above it changes, so it can skip them.
bool KJSParserLoose::isLoneOperand() const
{
    // The nesting that the unary layer would have checked.
    if (m_nesting >= kMaxNesting)
        return false;
    switch (CurType()) {
    case Token::Identifier:
    case Token::Number:
    case Token::String:
    case Token::This:
    case Token::Null:
    case Token::Boolean:
        break;
    default:
        return false;
    }
    // The very next token: a comment there takes the long way.
    switch (PeekType()) {
    case Token::Comma:
    case Token::ParenR:
    case Token::Semicolon:
    case Token::BracketR:
    case Token::BraceR:
    case Token::Colon:
        return true;
    default:
        return false;
    }
}

// YieldExpression | ConditionalExpression (AssignmentOperator AssignmentExpression)?
Owned<> KJSParserLoose::ParseAssignExpr()
{
    const Nesting nesting(m_nesting, m_nesting + 1);
    if (m_nesting > kMaxNesting)
        return skipTooDeep();
    if (at(Token::Yield))
        return parseYield();
    if (isLoneOperand())
        return ParsePrimaryExpr();

    const JSToken* const start = CurToken();
    Owned<> left = ParseConditionalExpr();
    if (!tokenInfo(CurType()).isAssign)
        return left;

    left = at(Token::Assign) ? ToAssignable(std::move(left), false) : toSimpleTarget(std::move(left));
    const QStringView text = takeOperator();
    return makeAs<BinaryOperation>(Kind::AssignmentExpression, start, text, std::move(left),
                                   ParseAssignExpr());
}

// "yield" ("*"? AssignmentExpression)?
Owned<> KJSParserLoose::parseYield()
{
    const JSToken* const start = CurToken();
    const bool hasArgument = !endsWithoutOperand() && (Eat(Token::Star) || tokenInfo(CurType()).startsExpr);
    return make<YieldExpression>(start, hasArgument, hasArgument ? ParseAssignExpr() : nullptr);
}

// BinaryExpression ("?" AssignmentExpression ":" AssignmentExpression)?
Owned<> KJSParserLoose::ParseConditionalExpr()
{
    const JSToken* const start = CurToken();
    Owned<> test = ParseBinaryOperand(TokenTypeInfo::kNoPrecedence);
    if (!Eat(Token::Question))
        return test;

    Owned<> consequent = [this] {
        const NoInGuard allowIn(m_noIn, false);
        return ParseAssignExpr();
    }();
    Owned<> alternate = Expect(Token::Colon) ? ParseAssignExpr() : PlaceholderIdentifier();
    return makeAs<Conditional>(Kind::ConditionalExpression, start, std::move(test), std::move(consequent),
                               std::move(alternate));
}

// UnaryExpression (BinaryOperator BinaryExpression)*, with operators tighter than `minPrec`
Owned<> KJSParserLoose::ParseBinaryOperand(int minPrec)
{
    const JSToken* const start = CurToken();
    return ParseBinaryRest(ParseUnaryExpr(false), start, minPrec);
}

Owned<> KJSParserLoose::ParseBinaryRest(Owned<> left, const JSToken* start, int minPrec)
{
    for (;;) {
        const int precedence = tokenInfo(CurType()).precedence;
        if (precedence <= minPrec || (m_noIn && at(Token::In)))
            return left;

        const Nesting nesting(m_nesting, m_nesting + 1);
        const Kind kind =
            at(Token::LogicalOr) || at(Token::LogicalAnd) ? Kind::LogicalExpression : Kind::BinaryExpression;
        const QStringView text = takeOperator();
        left = extendChain<BinaryOperation>(kind, start, left, text, std::move(left),
                                            ParseBinaryOperand(precedence));
    }
}

// "await" UnaryExpression
// | ((PrefixOperator | "...") UnaryExpression | PostfixExpression) ("**" UnaryExpression)?
Owned<> KJSParserLoose::ParseUnaryExpr(bool sawUnary)
{
    const Nesting nesting(m_nesting, m_nesting + 1);
    if (m_nesting > kMaxNesting)
        return skipTooDeep();

    const JSToken* const start = CurToken();
    // Outside async functions "await" is a name, which is all that it can be before what begins no operand.
    const bool awaits = at(Token::Await) && tokenInfo(m_tokens[skipComments(m_cursor + 1)]->type).startsExpr;
    if (awaits && Eat(Token::Await))
        return makeAs<OperandNode>(Kind::AwaitExpression, start, ParseUnaryExpr(false));

    Owned<> expression;
    if (tokenInfo(CurType()).prefix) {
        const bool updates = at(Token::IncDec);
        const QStringView text = takeOperator();
        Owned<> argument = ParseUnaryExpr(true);
        if (!updates)
            return make<UnaryOperation>(start, text, std::move(argument), true);
        expression = makeAs<UnaryOperation>(Kind::UpdateExpression, start, text,
                                            toSimpleTarget(std::move(argument)), true);
    } else if (Eat(Token::Ellipsis)) {
        expression = makeAs<OperandNode>(Kind::SpreadElement, start, ParseUnaryExpr(sawUnary));
    } else {
        expression = parsePostfix();
    }

    if (sawUnary || !Eat(Token::StarStar))
        return expression;
    return make<BinaryOperation>(start, u"**", std::move(expression), ParseUnaryExpr(false));
}

// PrimaryExpression Suffix* ("++" | "--")*
Owned<> KJSParserLoose::parsePostfix()
{
    const JSToken* const start = CurToken();
    Owned<> expression = ParseSuffixes(ParsePrimaryExpr(), start, false);
    while (at(Token::IncDec) && !CanInsertSemicolon()) {
        const QStringView text = takeOperator();
        expression = makeAs<UnaryOperation>(Kind::UpdateExpression, start, text,
                                            toSimpleTarget(std::move(expression)), false);
    }
    return expression;
}

// Suffix: "." IdentifierName | "[" Expression "]" | "(" List ")" | TemplateLiteral
Owned<> KJSParserLoose::ParseSuffixes(Owned<> base, const JSToken* start, bool noCalls)
{
    for (;;) {
        if (Eat(Token::Dot)) {
            base = extendChain<MemberExpression>(Kind::MemberExpression, start, base, std::move(base),
                                                 parseMemberName(), false);
        } else if (Eat(Token::BracketL)) {
            Owned<> index = ParseExpression();
            Expect(Token::BracketR);
            base = extendChain<MemberExpression>(Kind::MemberExpression, start, base, std::move(base),
                                                 std::move(index), true);
        } else if (!noCalls && at(Token::ParenL)) {
            const auto* const name = nodeAs<Identifier>(base.get());
            const bool mayBeArrow = name && sameText(name->name(), u"async") && !CanInsertSemicolon();
            const JSToken* const paren = CurToken();
            Next();
            Nodes<> arguments = ParseExprList(Token::ParenR);
            if (mayBeArrow && Eat(Token::Arrow))
                return ParseArrowFunction(std::move(arguments), start, true);
            base = extendChain<CallExpression>(Kind::CallExpression, start, base, std::move(base),
                                               make<ExpressionList>(paren, std::move(arguments)));
        } else if (at(Token::BackQuote)) {
            base = extendChain<TaggedTemplateExpression>(Kind::TaggedTemplateExpression, start, base,
                                                         std::move(base), ParseTemplateLiteral());
        } else {
            return base;
        }
    }
}

// After a "." that ends its line only a deeper indented name on the next line belongs to it, so that "obj."
// typed above a statement does not swallow that statement.
Owned<> KJSParserLoose::parseMemberName()
{
    const int linesDown = m_curToken->start.line - m_prevToken->end.line;
    const bool belongs = linesDown == 0 || (linesDown == 1 && m_curToken->start.column > m_lineIndent);
    return belongs ? ParseIdent() : PlaceholderIdentifier();
}

// What was parsed as an expression turns out to be a target; a placeholder when it cannot be one.
Owned<> KJSParserLoose::ToAssignable(Owned<> node, bool binding) const
{
    toPattern(node.get());
    switch (node->kind) {
    case Kind::Identifier:
    case Kind::ObjectPattern:
    case Kind::ArrayPattern:
    case Kind::RestElement:
    case Kind::AssignmentPattern:
        return node;
    default:
        return binding ? PlaceholderIdentifier() : toSimpleTarget(std::move(node));
    }
}

Owned<> KJSParserLoose::toSimpleTarget(Owned<> node) const
{
    if (node->kind == Kind::Identifier || node->kind == Kind::MemberExpression)
        return node;
    return PlaceholderIdentifier();
}

// Changes kinds in place. What is no valid target stays as it was parsed.
void KJSParserLoose::toPattern(AstNode* node)
{
    if (!node)
        return;

    switch (node->kind) {
    case Kind::ObjectExpression:
    case Kind::ArrayExpression:
        node->kind = node->kind == Kind::ObjectExpression ? Kind::ObjectPattern : Kind::ArrayPattern;
        for (const Owned<>& element : nodeAs<ExpressionList>(node)->elements())
            toPattern(element.get());
        break;
    case Kind::Property:
        toPattern(nodeAs<Property>(node)->key());
        break;
    case Kind::SpreadElement:
        node->kind = Kind::RestElement;
        toPattern(nodeAs<OperandNode>(node)->argument());
        break;
    case Kind::AssignmentExpression:
        node->kind = Kind::AssignmentPattern;
        break;
    default:
        break;
    }
}

} // namespace KJSLint
