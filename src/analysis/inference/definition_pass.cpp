/*
 * Walks the syntax tree, makes the scopes of functions, catch clauses and blocks that need one,
 * and declares names in the current scope. That scope is m_scope, which is changed through a
 * rollback, so leaving a construct brings back the outer one. Names are declared without a value,
 * except that a function declaration adds its function at once. declareTarget and the pattern
 * visitors call each other until they reach the names inside nested patterns.
 */
#include "analysis/inference/definition_pass.h"

#include "analysis/inference/evaluation.h"
#include "analysis/syntax/outmost_functions.h"

#include <QScopedValueRollback>

namespace KJSLint {
namespace {

bool isBlockScoped(const AstNode* node)
{
    if (const auto* const declaration = nodeAs<VariableDeclaration>(node))
        return declaration->declarationKind() != VarDecKind::Var;
    return isKind(node, Kind::FunctionDeclaration) || isKind(node, Kind::ClassDeclaration);
}

} // namespace

void KJSDefinitionVisitor::visitInScope(const auto& node, bool opensScope)
{
    // Without a scope of its own the block keeps the current one: `{ var a; }` opens none, `{ let
    // a; }` does.
    const QScopedValueRollback scope(m_scope, opensScope ? m_context.CreateScope(node, m_scope) : m_scope);
    visitFields(node);
}

void KJSDefinitionVisitor::VisitBlockStatement(const Block& node)
{
    visitInScope(node, std::ranges::any_of(node.body(), isBlockScoped, &Owned<>::get));
}

void KJSDefinitionVisitor::VisitForStatement(const ForStatement& node)
{
    visitInScope(node, isBlockScoped(node.head()->init()));
}

void KJSDefinitionVisitor::VisitForInStatement(const ForEachStatement& node)
{
    visitInScope(node, isBlockScoped(node.head()->left()));
}

void KJSDefinitionVisitor::VisitCatchClause(const CatchClause& node)
{
    const QScopedValueRollback scope(m_scope, m_context.CreateScope(node, m_scope));
    declareTarget(node.param());
    Visit(node.body());
}

void KJSDefinitionVisitor::VisitFunctionDeclaration(const FunctionNode& node)
{
    // The name is declared before defineFunction changes m_scope, so it lands in the scope around
    // the function.
    KJSPropertyObject* const name = declare(node.id());
    KJSFunction* const function = defineFunction(node);
    if (name)
        name->AddAlternative(function);
}

// Every parameter keeps its place in the signature, so that the one being typed is the one marked. A name,
// also one with a default value or after "...", is declared in the function's scope; a pattern takes the
// name that the function list gives it.
KJSFunction* KJSDefinitionVisitor::defineFunction(const FunctionNode& node)
{
    const QScopedValueRollback scope(m_scope, m_context.CreateScope(node, m_scope));
    KJSFunction* const function = m_context.CreateFunction(nodeName(node.id()), m_scope);
    int index = 0;
    for (const Owned<>& param : node.params()) {
        // In `f(a, b,)` the list ends here after two parameters.
        if (isTrailingComma(node, param.get()))
            break;
        const bool isRest = isKind(param.get(), Kind::RestElement);
        const AstNode* named = param.get();
        // Unwraps `...rest` to rest and `a = 1` to a. A pattern stays as it is, and declare then
        // answers null for it.
        if (isRest)
            named = nodeAs<OperandNode>(named)->argument();
        else if (isKind(named, Kind::AssignmentPattern))
            named = nodeAs<BinaryOperation>(named)->left();
        KJSPropertyObject* parameter = declare(named);
        if (!parameter)
            parameter = m_context.Create<KJSPropertyObject>(unnamedParameterName(index));
        function->addParameter(parameter, false, isRest);
        // declare has dealt with a plain name; visiting a pattern declares the names inside it,
        // still in the function's scope.
        if (param->kind != Kind::Identifier && node.kind == Kind::FunctionDeclaration)
            Visit(param.get());
        ++index;
    }
    Visit(node.body());
    return function;
}

void KJSDefinitionVisitor::VisitClassDeclaration(const ClassNode& node)
{
    declare(node.id());
    visitFields(node);
}

void KJSDefinitionVisitor::VisitVariableDeclaration(const VariableDeclaration& node)
{
    for (const Owned<VariableDeclarator>& declarator : node.declarations()) {
        // The initializer is visited before the scope changes. In `{ let b; var a = function ()
        // {}; }` the function's scope hangs under the block's, where it finds b, while a is
        // declared further out.
        Visit(declarator->init());
        const QScopedValueRollback scope(m_scope, &targetScope(node, *m_scope));
        declareTarget(declarator->id());
    }
}

void KJSDefinitionVisitor::VisitArrayPattern(const ExpressionList& node)
{
    for (const Owned<>& element : node.elements())
        declareTarget(element.get());
}

void KJSDefinitionVisitor::VisitObjectPattern(const ExpressionList& node)
{
    for (const Owned<>& element : node.elements()) {
        // `{a: b}` declares b, and a property without a value declares its key. A nested pattern
        // is no name and is left to the visit below.
        if (const auto* const property = nodeAs<Property>(element.get()))
            declare(property->value() ? property->value() : property->key());
        Visit(element.get());
    }
}

KJSPropertyObject* KJSDefinitionVisitor::declare(const AstNode* name)
{
    return isKind(name, Kind::Identifier) ? m_scope->SetMember(nodeName(name), nullptr) : nullptr;
}

void KJSDefinitionVisitor::declareTarget(const AstNode* target)
{
    if (!declare(target))
        Visit(target);
}

} // namespace KJSLint
