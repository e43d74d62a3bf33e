#pragma once

#include "analysis/inference/context.h"
#include "analysis/syntax/visitor.h"

namespace KJSLint {

// The second pass: adds the values of right-hand sides to names, members and results, and builds object
// literals and classes. An expression without a rule of its own has the value of its last operand.
class KJSBindingVisitor final : public KJSAstVisitorBase
{
public:
    explicit KJSBindingVisitor(KJSContext& context) : m_context(context), m_scope(context.GetGlobalScope()) {}

    void Visit(const AstNode* node) override;

    void VisitArrayExpression(const ExpressionList& node) override;
    void VisitUnaryExpression(const UnaryOperation& node) override;
    void VisitBinaryExpression(const BinaryOperation& node) override;
    void VisitTemplateLiteral(const TemplateLiteral& node) override;
    void VisitCallExpression(const CallExpression& node) override;
    void VisitReturnStatement(const OperandNode& node) override;
    void VisitFunctionExpression(const FunctionNode& node) override { bindFunction(node); }
    void VisitArrowFunctionExpression(const FunctionNode& node) override { bindFunction(node); }
    void VisitVariableDeclaration(const VariableDeclaration& node) override;
    void VisitAssignmentExpression(const BinaryOperation& node) override;
    void VisitObjectExpression(const ExpressionList& node) override;
    void VisitClassExpression(const ClassNode& node) override { bindClass(node); }
    void VisitClassDeclaration(const ClassNode& node) override { bindClass(node); }

private:
    KJSObjectBase* evaluate(const AstNode* node);
    // Visits the node and answers its value.
    KJSObjectBase* bind(const AstNode* node);
    void bindFunction(const FunctionNode& node);
    KJSObjectBase* bindMethod(const AstNode* value, KJSObject* self);
    ObjectId bindPrototype(const ExpressionList& literal);
    void bindClass(const ClassNode& node);

    KJSContext& m_context;
    KJSScope* m_scope;
    KJSFunction* m_superClass = nullptr; // of the class whose body this is
    KJSObjectBase* m_value = nullptr;    // of the expression visited last
};

} // namespace KJSLint
