// The import and export declarations.

#include "analysis/syntax/parser.h"

namespace KJSLint {

// "import" (String | (Identifier ","?)? ImportSpecifiers "from" String) ";"? | "import" "(" ...
Owned<> KJSParserLoose::ParseImport()
{
    const JSToken* const start = CurToken();
    Next();
    if (at(Token::ParenL)) {
        Owned<> expression = ParseExpression();
        Eat(Token::Semicolon);
        return make<ExpressionStatement>(start, std::move(expression));
    }

    Nodes<ImportSpecifier> specifiers(m_arena);
    // Taken before anything is eaten: `import "a"` has the string at once and needs no "from",
    // while all other forms do.
    const bool hasSpecifiers = !at(Token::String);
    // A "from" in this place is read as the keyword, so `import from "a"` has no default name but
    // keeps its source.
    if (at(Token::Identifier) && !atContextual(u"from")) {
        const JSToken* const name = CurToken();
        specifiers.push_back(
            make<ImportSpecifier>(name, nullptr, ParseIdent(), ImportSpecifierType::Default));
        Eat(Token::Comma);
    }
    // Also runs after a default name alone: in `import a from "m"` it stops at "from" and adds
    // nothing.
    if (hasSpecifiers)
        ParseImportSpecifiers(specifiers);
    // The string is looked for only after "from" has been eaten. Without one, the source is a
    // placeholder instead of null, and the token found there is left to whatever is parsed next.
    const bool hasSource = (!hasSpecifiers || EatContextual(u"from")) && at(Token::String);
    Owned<> source = hasSource ? ParsePrimaryExpr() : PlaceholderString();
    Eat(Token::Semicolon);
    return make<ImportDeclaration>(start, std::move(specifiers), std::move(source));
}

// "*" NamespaceImport | "{" (("*" NamespaceImport | IdentifierName ("as" IdentifierName)?) ","?)* "}"
void KJSParserLoose::ParseImportSpecifiers(Nodes<ImportSpecifier>& specifiers)
{
    if (Eat(Token::Star)) {
        specifiers.push_back(parseNamespaceImport());
        return;
    }

    Eat(Token::BraceL);
    // Stopping at "from" lets an unclosed list such as `{ a, from "m"` still reach its source.
    for (; (at(Token::Star) || isWord(CurType())) && !atContextual(u"from"); Eat(Token::Comma)) {
        if (Eat(Token::Star)) {
            specifiers.push_back(parseNamespaceImport());
            continue;
        }
        const JSToken* const start = CurToken();
        Owned<Identifier> local = ParseIdent();
        // For `{ a as b }` the first name read is "a"; the exchange puts "b" into local and hands
        // "a" over as imported. Without "as", imported stays null and local holds the only name.
        Owned<Identifier> imported = EatContextual(u"as") ? std::exchange(local, ParseIdent()) : nullptr;
        specifiers.push_back(
            make<ImportSpecifier>(start, std::move(imported), std::move(local), ImportSpecifierType::Named));
    }
    Eat(Token::BraceR);
}

// "as" IdentifierName
Owned<ImportSpecifier> KJSParserLoose::parseNamespaceImport()
{
    // The "*" has been eaten by the caller, so the node starts at "as".
    const JSToken* const start = CurToken();
    return make<ImportSpecifier>(start, nullptr,
                                 EatContextual(u"as") ? ParseIdent() : PlaceholderIdentifier(),
                                 ImportSpecifierType::Namespace);
}

// "export" ("*" "from" String | "default" DefaultExport | Statement | ExportSpecifiers ("from" String)? ";"?)
Owned<> KJSParserLoose::ParseExport()
{
    const JSToken* const start = CurToken();
    Next();

    Owned<> declaration;
    Nodes<ExportSpecifier> specifiers(m_arena);
    Owned<> source;
    // Stays so for default exports, declarations and lists; only "*" changes it.
    ExportType type = ExportType::Other;
    if (Eat(Token::Star)) {
        type = ExportType::Everything;
        source = EatContextual(u"from") ? ParsePrimaryExpr() : PlaceholderString();
    } else if (Eat(Token::Default)) {
        declaration = parseDefaultExport();
    } else if (tokenInfo(CurType()).keyword || IsAsyncFunction()) {
        declaration = ParseStatement();
    } else {
        specifiers = ParseExportSpecifiers();
        // The source stays null without "from", which tells `export { a }` from `export { a } from
        // "m"`.
        if (EatContextual(u"from"))
            source = ParsePrimaryExpr();
        Eat(Token::Semicolon);
    }
    return make<ExportDeclaration>(start, std::move(declaration), std::move(specifiers), std::move(source),
                                   type);
}

// FunctionExpression | ClassExpression | AssignmentExpression ";"?
Owned<> KJSParserLoose::parseDefaultExport()
{
    // Read as expressions, so that the name may be missing, but without the layers for suffixes
    // and operators: a "(" on the line after `export default function () {}` does not turn the
    // function into a callee.
    if (at(Token::Function) || at(Token::Class) || IsAsyncFunction())
        return ParsePrimaryExpr();
    Owned<> expression = ParseAssignExpr();
    Eat(Token::Semicolon);
    return expression;
}

// "{" (IdentifierName ("as" IdentifierName)? ","?)* "}"
Nodes<ExportSpecifier> KJSParserLoose::ParseExportSpecifiers()
{
    Nodes<ExportSpecifier> specifiers(m_arena);
    Eat(Token::BraceL);
    for (; isWord(CurType()) && !atContextual(u"from"); Eat(Token::Comma)) {
        const JSToken* const start = CurToken();
        Owned<Identifier> exported = ParseIdent();
        // The mirror image of an import: `{ a as b }` ends with "b" as exported and "a" as local.
        // Without "as", local is null.
        Owned<Identifier> local = EatContextual(u"as") ? std::exchange(exported, ParseIdent()) : nullptr;
        specifiers.push_back(make<ExportSpecifier>(start, std::move(exported), std::move(local)));
    }
    Eat(Token::BraceR);
    return specifiers;
}

} // namespace KJSLint
