#pragma once

#include "analysis/inference/context.h"
#include "analysis/syntax/visitor.h"

namespace KJSLint {

// The first pass: makes the scopes and the functions and declares every name, so that the second finds them
// whatever the order of the code.
class KJSDefinitionVisitor final : public KJSAstVisitorBase
{
public:
    explicit KJSDefinitionVisitor(KJSContext& context) : m_context(context), m_scope(context.GetGlobalScope())
    {}

    void VisitBlockStatement(const Block& node) override;
    void VisitForStatement(const ForStatement& node) override;
    void VisitForInStatement(const ForEachStatement& node) override;
    void VisitCatchClause(const CatchClause& node) override;
    void VisitFunctionDeclaration(const FunctionNode& node) override;
    void VisitFunctionExpression(const FunctionNode& node) override { defineFunction(node); }
    void VisitArrowFunctionExpression(const FunctionNode& node) override { defineFunction(node); }
    void VisitClassDeclaration(const ClassNode& node) override;
    void VisitVariableDeclaration(const VariableDeclaration& node) override;
    void VisitArrayPattern(const ExpressionList& node) override;
    void VisitObjectPattern(const ExpressionList& node) override;
    void VisitRestElement(const OperandNode& node) override { declareTarget(node.argument()); }

private:
    void visitInScope(const auto& node, bool opensScope);
    KJSFunction* defineFunction(const FunctionNode& node);
    // Null for anything but a name.
    KJSPropertyObject* declare(const AstNode* name);
    void declareTarget(const AstNode* target);

    KJSContext& m_context;
    KJSScope* m_scope;
};

} // namespace KJSLint
