#include "analysis/syntax/top_level_names.h"

#include "analysis/syntax/ast.h"

namespace KJSLint {
namespace {

// The names that a declarator's name or pattern binds. The error-tolerant parser may leave a pattern in the
// shape of the expression that it resembles.
void addBoundNames(const AstNode* target, QSet<QString>& names)
{
    if (const auto* const identifier = nodeAs<Identifier>(target)) {
        if (!identifier->isPlaceholder && !identifier->name().isEmpty())
            names.insert(identifier->name());
    } else if (const auto* const list = nodeAs<ExpressionList>(target)) {
        for (const auto& element : list->elements())
            addBoundNames(element.get(), names);
    } else if (const auto* const property = nodeAs<Property>(target)) {
        // A shorthand binds its key; any other, what its value names.
        addBoundNames(property->value() ? property->value() : property->key(), names);
    } else if (const auto* const assignment = nodeAs<BinaryOperation>(target)) {
        if (isKind(target, Kind::AssignmentPattern) || isKind(target, Kind::AssignmentExpression))
            addBoundNames(assignment->left(), names);
    } else if (const auto* const rest = nodeAs<OperandNode>(target)) {
        if (isKind(target, Kind::RestElement) || isKind(target, Kind::SpreadElement))
            addBoundNames(rest->argument(), names);
    }
}

} // namespace

QSet<QString> TopLevelLexicalNames(const AstNode* program)
{
    QSet<QString> names;
    const auto* const block = nodeAs<Block>(program);
    if (!block)
        return names;
    for (const auto& statement : block->body()) {
        if (const auto* const declaration = nodeAs<VariableDeclaration>(statement.get())) {
            if (declaration->declarationKind() == VarDecKind::Var)
                continue;
            for (const auto& declarator : declaration->declarations())
                addBoundNames(declarator->id(), names);
        } else if (const auto* const declared = nodeAs<ClassNode>(statement.get())) {
            if (isKind(declared, Kind::ClassDeclaration))
                addBoundNames(declared->id(), names);
        }
    }
    return names;
}

} // namespace KJSLint
