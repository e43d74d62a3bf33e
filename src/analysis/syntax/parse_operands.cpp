// The primary expressions: literals, names, groups, "new", templates and object literals.

#include "analysis/syntax/parser.h"

namespace KJSLint {

// A token that starts no operand gives a placeholder, and is left to the caller.
Owned<> KJSParserLoose::ParsePrimaryExpr()
{
    const JSToken* const start = CurToken();
    // clang-format off
    switch (start->type) {
    case Token::Boolean: return parseLeaf(Kind::BooleanLiteral);
    case Token::Null: return parseLeaf(Kind::NullLiteral);
    case Token::Number: return parseLeaf(Kind::NumericLiteral);
    case Token::RegExp: return parseLeaf(Kind::RegExpLiteral);
    case Token::This: return parseLeaf(Kind::ThisExpression);
    case Token::Super: return parseLeaf(Kind::Super);
    case Token::Class: return ParseClass(false);
    case Token::Function: return ParseFunctionExpr(false);
    // Only `async function` is decided here. `async x => x` is completed by parseNameOrArrow,
    // while `async (x) => x` comes back as the plain name and becomes an arrow function in
    // ParseSuffixes, once the "=>" after the arguments is seen.
    case Token::Async: return IsAsyncFunction() ? ParseFunctionExpr(true) : parseNameOrArrow();
    case Token::Identifier: return parseNameOrArrow();
    // Keywords only where a script is strict, at the start of a declaration, or in an async function.
    case Token::Let: return parseNameOrArrow();
    case Token::Static: return parseNameOrArrow();
    case Token::Await: return parseNameOrArrow();
    case Token::Import: return parseImportCall();
    case Token::New: return ParseNewExpr();
    case Token::ParenL: return parseGroup();
    case Token::BraceL: return ParseObjectLiteral();
    case Token::BackQuote: return ParseTemplateLiteral();
    // clang-format on
    case Token::String:
        Next();
        return make<StringLiteral>(start, &start->value);
    case Token::BracketL:
        Next();
        return makeAs<ExpressionList>(Kind::ArrayExpression, start, ParseExprList(Token::BracketR));
    default:
        return PlaceholderIdentifier();
    }
}

Owned<> KJSParserLoose::parseLeaf(AstNodeKind kind)
{
    Next();
    // After Next the previous token is the literal itself, which makes it the start of the node.
    return makeAs<AstNode>(kind, m_prevToken);
}

// "async"? Identifier ("=>" ArrowBody)?
Owned<> KJSParserLoose::parseNameOrArrow()
{
    const JSToken* const start = CurToken();
    Owned<> name = ParseIdent();
    // In `async x => x` the first name is replaced by "x", while start stays at "async". After a
    // line break "async" is a plain name, and "x" begins something new.
    const bool isAsync = start->type == Token::Async && at(Token::Identifier) && !CanInsertSemicolon();
    if (isAsync)
        name = ParseIdent();
    if (!Eat(Token::Arrow))
        return name;

    Nodes<> params(m_arena);
    params.push_back(std::move(name));
    return ParseArrowFunction(std::move(params), start, isAsync);
}

// "import" ("(" List ")")?; alone it is the name in "import.meta"
Owned<> KJSParserLoose::parseImportCall()
{
    const JSToken* const start = CurToken();
    Owned<> name = ParseIdent();
    // In `import.meta` the name goes back alone, and ParseSuffixes adds ".meta" as a member.
    if (!Eat(Token::ParenL))
        return name;

    // Made before the list is read, while the parser is still right behind the "(".
    Owned<> missing = PlaceholderString();
    Nodes<> arguments = ParseExprList(Token::ParenR);
    // Only the first argument is kept: `import("a", b)` has the operand "a", and `import()` has
    // the placeholder.
    return makeAs<OperandNode>(Kind::ImportExpression, start,
                               std::move(arguments.empty() ? missing : arguments.front()));
}

// "(" Expression ")" ("=>" ArrowBody)?
Owned<> KJSParserLoose::parseGroup()
{
    const JSToken* const start = CurToken();
    Owned<> expression = parseParenthesized();
    if (!Eat(Token::Arrow))
        return expression;

    Nodes<> params(m_arena);
    // The commas of `(a, b) =>` were read as a sequence, whose elements are now the parameters.
    // Any other expression is the single parameter.
    if (expression->kind == Kind::SequenceExpression)
        params = static_cast<ExpressionList&>(*expression).takeElements();
    else
        params.push_back(std::move(expression));
    // An empty group and a comma before the ")" both leave a placeholder at the end, so `() =>`
    // has no parameters and `(a,) =>` has one.
    if (params.back()->isPlaceholder)
        params.pop_back();
    return ParseArrowFunction(std::move(params), start, false);
}

// "new" "." IdentifierName | "new" PrimaryExpression Suffix* ("(" List ")")?
Owned<> KJSParserLoose::ParseNewExpr()
{
    // Counts its own depth because `new new new a` comes back here through ParsePrimaryExpr
    // without passing the unary layer, which has the other check.
    const Nesting nesting(m_nesting, m_nesting + 1);
    if (m_nesting > kMaxNesting)
        return skipTooDeep();

    const JSToken* const start = CurToken();
    // The keyword is read as a name for the sake of `new.target`; in a plain "new" expression it
    // is dropped.
    Owned<Identifier> meta = ParseIdent();
    if (Eat(Token::Dot))
        return make<MetaProperty>(start, std::move(meta), ParseIdent());

    const JSToken* const calleeStart = CurToken();
    // Calls are barred so that the first "(" belongs to "new": `new a.b(c)` has the callee `a.b`
    // and the argument `c`, not a callee that is itself a call. Suffixes after that ")" are added
    // by parsePostfix.
    Owned<> callee = ParseSuffixes(ParsePrimaryExpr(), calleeStart, true);
    // `new A` and `new A()` both give an empty list.
    return make<NewExpression>(start, std::move(callee),
                               Eat(Token::ParenL) ? ParseExprList(Token::ParenR) : Nodes<>());
}

// "`" Chunk ("${" Expression "}" Chunk)* "`"
Owned<TemplateLiteral> KJSParserLoose::ParseTemplateLiteral()
{
    const JSToken* const start = CurToken();
    Next();
    Nodes<> expressions(m_arena);
    Nodes<TemplateElement> quasis(m_arena);
    // There is one chunk more than there are expressions: `a${b}c` has the chunks for "a" and "c"
    // around "b". The loop condition relies on this first one.
    quasis.push_back(ParseTemplateElement());
    while (!quasis.back()->isTail()) {
        Next();
        expressions.push_back(ParseExpression());
        // Without the "}" an empty tail is added, which ends the loop and keeps the count of
        // chunks right.
        quasis.push_back(Expect(Token::BraceR) ? ParseTemplateElement()
                                               : make<TemplateElement>(m_prevToken, QStringView(), true));
    }
    Expect(Token::BackQuote);
    return make<TemplateLiteral>(start, std::move(expressions), std::move(quasis));
}

Owned<TemplateElement> KJSParserLoose::ParseTemplateElement()
{
    const JSToken* const start = CurToken();
    Next();
    // The tail flag is read after Next, from the token that follows the chunk.
    return make<TemplateElement>(start, QStringView(), at(Token::BackQuote));
}

// "{" (Member ","?)* "}"
Owned<> KJSParserLoose::ParseObjectLiteral()
{
    const JSToken* const start = CurToken();
    Eat(Token::BraceL);
    Nodes<> members(m_arena);
    // The comma is eaten after a member that gave null, too, so the next round can begin at a key.
    for (const JSToken* lastRound = nullptr; continuesList(Token::BraceR, lastRound); Eat(Token::Comma)) {
        if (Owned<> member = parseObjectMember())
            members.push_back(std::move(member));
    }
    Eat(Token::BraceR);
    return makeAs<ExpressionList>(Kind::ObjectExpression, start, std::move(members));
}

// "..." AssignmentExpression | Key ":" AssignmentExpression | "async"? "*"? Key Method
// | ("get" | "set") Key Method | Key ("=" AssignmentExpression)?
// Null without a key.
Owned<> KJSParserLoose::parseObjectMember()
{
    const JSToken* const start = CurToken();
    if (Eat(Token::Ellipsis))
        return makeAs<OperandNode>(Kind::SpreadElement, start, ParseAssignExpr());

    bool isGenerator = Eat(Token::Star);
    PropertyKey key = ParsePropertyKey();
    // "async" is a modifier only if something that can begin a key follows on the same line. In
    // `{async: 1}`, `{async() {}}` and `{async}` it is the key.
    const bool isAsync =
        key.isWord(u"async") && !CanInsertSemicolon()
        && (isWord(CurType()) || at(Token::BracketL) || at(Token::String) || at(Token::Star));
    if (isAsync) {
        isGenerator = Eat(Token::Star);
        key = ParsePropertyKey();
    }
    if (key.node->isPlaceholder) {
        skipKeylessMember();
        return nullptr;
    }

    // Moves the key out, so it can be called only once, and whatever needs the key must come
    // before. It refers to the variable, so an accessor's key read later is the one that is used.
    const auto property = [&](PropertyKind kind, Owned<> value) {
        return make<Property>(start, std::move(key.node), std::move(value), key.computed, kind);
    };
    if (Eat(Token::Colon))
        return property(PropertyKind::Plain, ParseAssignExpr());
    if (at(Token::ParenL) || at(Token::BraceL))
        return property(PropertyKind::Method, ParseMethodFunction(isGenerator, isAsync));
    // `{a = 1}` makes sense only as a pattern with a default. The name moves into the assignment,
    // which becomes the value, so nothing is left in the key.
    if (at(Token::Assign)) {
        const QStringView text = takeOperator();
        return property(PropertyKind::Shorthand,
                        makeAs<BinaryOperation>(Kind::AssignmentExpression, start, text, std::move(key.node),
                                                ParseAssignExpr()));
    }
    // ":", "(", "{" and "=" are dealt with above and "," and "}" are excluded here, so "get" and
    // "set" remain ordinary names in `{get: 1}`, `{get() {}}` and `{get, set}`.
    const bool isGetter = key.isWord(u"get");
    if ((isGetter || key.isWord(u"set")) && !at(Token::Comma) && !at(Token::BraceR)) {
        key = ParsePropertyKey();
        return property(isGetter ? PropertyKind::Getter : PropertyKind::Setter,
                        ParseMethodFunction(false, false));
    }
    // The null value means that the key stands for the value as well, as in `{a}`.
    return property(PropertyKind::Shorthand, nullptr);
}

// "[" Expression "]" | Number | String | IdentifierName
KJSParserLoose::PropertyKey KJSParserLoose::ParsePropertyKey()
{
    if (!Eat(Token::BracketL))
        return {at(Token::Number) || at(Token::String) ? ParsePrimaryExpr() : ParseIdent()};

    Owned<> expression = ParseExpression();
    Expect(Token::BracketR);
    return {std::move(expression), true};
}

// Quoted and computed keys never match, so neither `"get"` nor `[get]` acts as a modifier.
bool KJSParserLoose::PropertyKey::isWord(QStringView word) const
{
    const auto* const name = nodeAs<Identifier>(node.get());
    return name && !computed && sameText(name->name(), word);
}

void KJSParserLoose::skipKeylessMember()
{
    // A placeholder means that no operand began here, so one token is passed by force; otherwise
    // the loop over the members would meet it again.
    if (ParseAssignExpr()->isPlaceholder)
        Next();
}

} // namespace KJSLint
