// Functions of every form, and classes.

#include "analysis/syntax/parser.h"

namespace KJSLint {
namespace {

int functionFlags(bool isGenerator, bool isAsync)
{
    return (isGenerator ? FunctionFlag::Generator : 0) | (isAsync ? FunctionFlag::Async : 0);
}

} // namespace

Owned<> KJSParserLoose::ParseFunctionStatement(bool isAsync)
{
    return parseFunction(Kind::FunctionDeclaration, isAsync);
}

Owned<> KJSParserLoose::ParseFunctionExpr(bool isAsync)
{
    return parseFunction(Kind::FunctionExpression, isAsync);
}

// "async"? "function" "*"? Name? "(" List ")" Block
Owned<FunctionNode> KJSParserLoose::parseFunction(AstNodeKind kind, bool isAsync)
{
    const JSToken* const start = CurToken();
    Next();
    // The first token was "async" then, so "function" is still to be passed.
    if (isAsync)
        Next();
    // Read in a statement of its own because the "*" comes before the name, and the order in which
    // call arguments are evaluated is not fixed.
    const int flags = functionFlags(Eat(Token::Star), isAsync);
    return parseParamsAndBody(kind, start, parseDeclaredName(kind == Kind::FunctionDeclaration), flags);
}

// Method: "(" List ")" Block
Owned<FunctionNode> KJSParserLoose::ParseMethodFunction(bool isGenerator, bool isAsync)
{
    // There is no name here: the key belongs to the member that wraps this function, whose own
    // range starts at the current token, normally the "(".
    return parseParamsAndBody(Kind::FunctionExpression, CurToken(), nullptr,
                              functionFlags(isGenerator, isAsync));
}

Owned<FunctionNode> KJSParserLoose::parseParamsAndBody(AstNodeKind kind, const JSToken* start,
                                                       Owned<Identifier> id, int flags)
{
    Next(); // whatever it is, it stands for the "("
    // Parameters are read as ordinary expressions and converted afterwards: in `({a}, b = 1,
    // ...c)` the object becomes an ObjectPattern, the assignment an AssignmentPattern and the
    // spread a RestElement.
    Nodes<> params = ParseExprList(Token::ParenR);
    for (const Owned<>& param : params)
        toPattern(param.get());
    return makeAs<FunctionNode>(kind, start, std::move(id), std::move(params), ParseBlock(), flags);
}

// ArrowBody: Block | AssignmentExpression
Owned<> KJSParserLoose::ParseArrowFunction(Nodes<> params, const JSToken* start, bool isAsync)
{
    // The callers have already eaten the "=>", and the parameters were read as a name, a group or
    // the arguments of a call to "async", so they become patterns only now.
    for (const Owned<>& param : params)
        toPattern(param.get());
    // Kept in a variable because the flags and the choice of body must agree. A "{" here is a
    // block and not an object literal, so `() => {}` has an empty body.
    const bool hasBlock = at(Token::BraceL);
    const int flags = functionFlags(false, isAsync) | (hasBlock ? 0 : FunctionFlag::ExpressionBody);
    return makeAs<FunctionNode>(Kind::ArrowFunctionExpression, start, nullptr, std::move(params),
                                hasBlock ? ParseBlock() : ParseAssignExpr(), flags);
}

// Name: an identifier, or a keyword that is not reserved everywhere
Owned<Identifier> KJSParserLoose::parseDeclaredName(bool isRequired)
{
    // A script, outside async functions, may take "await" for a name too.
    if (at(Token::Identifier) || at(Token::Async) || at(Token::Let) || at(Token::Static) || at(Token::Yield)
        || at(Token::Await) || at(Token::StrictReserved))
        return ParseIdent();
    // A declaration thus has a name node even while it is being typed, whereas null marks an
    // expression without a name.
    return isRequired ? PlaceholderIdentifier() : nullptr;
}

// "class" Name? ("extends" Expression)? "{" ClassMember* "}" ";"?
Owned<> KJSParserLoose::ParseClass(bool isStatement)
{
    const JSToken* const start = CurToken();
    Next();
    Owned<Identifier> id = parseDeclaredName(isStatement);
    // No suffix begins with "{", so in `class A extends B {` the expression stops before the class
    // body.
    Owned<> superClass = Eat(Token::Extends) ? ParseExpression() : nullptr;

    Nodes<> members(m_arena);
    Eat(Token::BraceL);
    for (const JSToken* lastRound = nullptr; continuesList(Token::BraceR, lastRound);) {
        // Null stands for a member that was passed over, so the list holds no null entries and the
        // loop goes on.
        if (Owned<> member = ParseClassMember())
            members.push_back(std::move(member));
    }
    Eat(Token::BraceR);
    Eat(Token::Semicolon);
    return makeAs<ClassNode>(isStatement ? Kind::ClassDeclaration : Kind::ClassExpression, start,
                             std::move(id), std::move(superClass), make<Block>(start, std::move(members)));
}

// ";" | "static"? ("async"? "*"? | "get" | "set") Key Method
// Null for anything else. A field or a static block is not understood, but passed over so that the class
// still ends at its own brace.
Owned<> KJSParserLoose::ParseClassMember()
{
    if (Eat(Token::Semicolon))
        return nullptr;

    const JSToken* const start = CurToken();
    bool isGenerator = false;
    PropertyKey key;
    // Overwrites both variables, so the last call decides. In `static async *foo() {}` the key is
    // first "static", then "async", and the third call eats the "*" and leaves "foo" as a
    // generator.
    const auto parseKey = [&] {
        isGenerator = Eat(Token::Star);
        key = ParsePropertyKey();
    };
    const auto atFieldEnd = [&] { return at(Token::Assign) || at(Token::Semicolon) || at(Token::BraceR); };
    // Such a word is itself the name when a "(" or the end of a field follows: `get() {}` is a
    // method called "get", and `static = 1` a field called "static".
    const auto isModifier = [&](QStringView word) {
        return key.isWord(word) && !at(Token::ParenL) && !atFieldEnd();
    };

    parseKey();
    if (key.node->isPlaceholder) {
        skipKeylessMember();
        Eat(Token::Comma);
        return nullptr;
    }
    const bool isStatic = isModifier(u"static");
    if (isStatic && at(Token::BraceL)) {
        ParseBlock();
        return nullptr;
    }
    if (isStatic)
        parseKey();
    // With a line break after it, "async" is a field of its own, and the next line is read as
    // another member.
    const bool isAsync = isModifier(u"async") && !CanInsertSemicolon();
    if (isAsync)
        parseKey();

    MethodKind kind = MethodKind::Method;
    const bool isAccessor = isModifier(u"get") || isModifier(u"set");
    if (isAccessor) {
        // Must come before the next line, which replaces the key that tells a getter from a
        // setter.
        kind = key.isWord(u"get") ? MethodKind::Getter : MethodKind::Setter;
        key = ParsePropertyKey();
    } else if (!key.computed && !isStatic && !isGenerator && !isAsync
               && sameText(nodeName(key.node.get()), u"constructor")) {
        kind = MethodKind::Constructor;
    }
    // A field ends at "=", ";", "}" or a line break. The "(" is tested before the line break, so a
    // method may have its parameters on the line below its name.
    if (atFieldEnd() || (!at(Token::ParenL) && !at(Token::BraceL) && CanInsertSemicolon())) {
        // The value is parsed only to get past it. A ";" after it is left for the next round,
        // which eats it and gives null.
        if (Eat(Token::Assign))
            ParseAssignExpr();
        return nullptr;
    }
    // The last argument packs the kind and the static bit into one number, so `static get x() {}`
    // gives Getter together with kStaticMethod. An accessor drops the generator and async flags.
    return make<MethodDefinition>(start, std::move(key.node),
                                  ParseMethodFunction(isGenerator && !isAccessor, isAsync && !isAccessor),
                                  key.computed, static_cast<int>(kind) | (isStatic ? kStaticMethod : 0));
}

} // namespace KJSLint
