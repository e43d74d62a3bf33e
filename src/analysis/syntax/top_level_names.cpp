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

void addVarNames(const AstNode* statement, bool isTop, QSet<QString>& names);

void addVarNames(const Nodes<>& statements, bool isTop, QSet<QString>& names)
{
    for (const auto& statement : statements)
        addVarNames(statement.get(), isTop, names);
}

// Statements that hold statements, into which var declarations reach; functions and classes are not entered.
void addVarNames(const AstNode* statement, bool isTop, QSet<QString>& names)
{
    if (!statement)
        return;
    if (const auto* const declaration = nodeAs<VariableDeclaration>(statement)) {
        if (declaration->declarationKind() == VarDecKind::Var) {
            for (const auto& declarator : declaration->declarations())
                addBoundNames(declarator->id(), names);
        }
    } else if (const auto* const function = nodeAs<FunctionNode>(statement)) {
        if (!isTop && isKind(statement, Kind::FunctionDeclaration))
            addBoundNames(function->id(), names);
    } else if (const auto* const block = nodeAs<Block>(statement)) {
        addVarNames(block->body(), isKind(statement, Kind::Program), names);
    } else if (const auto* const branch = nodeAs<Conditional>(statement)) {
        if (isKind(statement, Kind::IfStatement)) {
            addVarNames(branch->consequent(), false, names);
            addVarNames(branch->alternate(), false, names);
        }
    } else if (const auto* const loop = nodeAs<WhileStatement>(statement)) {
        addVarNames(loop->body(), false, names);
    } else if (const auto* const with = nodeAs<WithStatement>(statement)) {
        addVarNames(with->body(), false, names);
    } else if (const auto* const labeled = nodeAs<LabeledStatement>(statement)) {
        addVarNames(labeled->body(), false, names);
    } else if (const auto* const each = nodeAs<ForEachStatement>(statement)) {
        addVarNames(each->head() ? each->head()->left() : nullptr, false, names);
        addVarNames(each->body(), false, names);
    } else if (const auto* const counted = nodeAs<ForStatement>(statement)) {
        addVarNames(counted->head() ? counted->head()->init() : nullptr, false, names);
        addVarNames(counted->body(), false, names);
    } else if (const auto* const attempt = nodeAs<TryStatement>(statement)) {
        addVarNames(attempt->block(), false, names);
        addVarNames(attempt->handler() ? attempt->handler()->body() : nullptr, false, names);
        addVarNames(attempt->finalizer(), false, names);
    } else if (const auto* const choice = nodeAs<SwitchStatement>(statement)) {
        for (const auto& clause : choice->cases())
            addVarNames(clause->consequent(), false, names);
    } else if (const auto* const exported = nodeAs<ExportDeclaration>(statement)) {
        addVarNames(exported->declaration(), isTop, names);
    }
}

} // namespace

QSet<QString> TopLevelVarNames(const AstNode* program)
{
    QSet<QString> names;
    if (isKind(program, Kind::Program))
        addVarNames(program, true, names);
    return names;
}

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
