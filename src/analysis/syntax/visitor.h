#pragma once

#include "analysis/syntax/ast.h"

namespace KJSLint {

// Walks a tree. By default every field of every node is visited, in the order of the node's class.
class KJSAstVisitorBase
{
public:
    // The entry for one node, which may be null.
    virtual void Visit(const AstNode* node) { Dispatch(node); }

    // One for each kind, in the order of the kinds.
    virtual void VisitReserved1(const AstNode& node) { visitFields(node); }
    virtual void VisitDebuggerStatement(const AstNode& node) { visitFields(node); }
    virtual void VisitEmptyStatement(const AstNode& node) { visitFields(node); }
    virtual void VisitReserved4(const AstNode& node) { visitFields(node); }
    virtual void VisitNullLiteral(const AstNode& node) { visitFields(node); }
    virtual void VisitNumericLiteral(const AstNode& node) { visitFields(node); }
    virtual void VisitRegExpLiteral(const AstNode& node) { visitFields(node); }
    virtual void VisitBooleanLiteral(const AstNode& node) { visitFields(node); }
    virtual void VisitThisExpression(const AstNode& node) { visitFields(node); }
    virtual void VisitSuper(const AstNode& node) { visitFields(node); }
    virtual void VisitProgram(const Block& node) { visitFields(node); }
    virtual void VisitBlockStatement(const Block& node) { visitFields(node); }
    virtual void VisitSequenceExpression(const ExpressionList& node) { visitFields(node); }
    virtual void VisitArrayExpression(const ExpressionList& node) { visitFields(node); }
    virtual void VisitArrayPattern(const ExpressionList& node) { visitFields(node); }
    virtual void VisitArguments(const ExpressionList& node) { visitFields(node); }
    virtual void VisitIdentifier(const Identifier& node) { visitFields(node); }
    virtual void VisitBreakStatement(const JumpStatement& node) { visitFields(node); }
    virtual void VisitContinueStatement(const JumpStatement& node) { visitFields(node); }
    virtual void VisitExpressionStatement(const ExpressionStatement& node) { visitFields(node); }
    virtual void VisitReturnStatement(const OperandNode& node) { visitFields(node); }
    virtual void VisitThrowStatement(const OperandNode& node) { visitFields(node); }
    virtual void VisitSpreadElement(const OperandNode& node) { visitFields(node); }
    virtual void VisitRestElement(const OperandNode& node) { visitFields(node); }
    virtual void VisitStringLiteral(const StringLiteral& node) { visitFields(node); }
    virtual void VisitAwaitExpression(const OperandNode& node) { visitFields(node); }
    virtual void VisitImportExpression(const OperandNode& node) { visitFields(node); }
    virtual void VisitObjectExpression(const ExpressionList& node) { visitFields(node); }
    virtual void VisitObjectPattern(const ExpressionList& node) { visitFields(node); }
    virtual void VisitDoWhileStatement(const WhileStatement& node) { visitFields(node); }
    virtual void VisitWhileStatement(const WhileStatement& node) { visitFields(node); }
    virtual void VisitWithStatement(const WithStatement& node) { visitFields(node); }
    virtual void VisitLabeledStatement(const LabeledStatement& node) { visitFields(node); }
    virtual void VisitForInHead(const ForEachHead& node) { visitFields(node); }
    virtual void VisitForOfHead(const ForEachHead& node) { visitFields(node); }
    virtual void VisitCatchClause(const CatchClause& node) { visitFields(node); }
    virtual void VisitSwitchCase(const SwitchCase& node) { visitFields(node); }
    virtual void VisitForHead(const ForHead& node) { visitFields(node); }
    virtual void VisitForStatement(const ForStatement& node) { visitFields(node); }
    virtual void VisitSwitchStatement(const SwitchStatement& node) { visitFields(node); }
    virtual void VisitImportSpecifier(const ImportSpecifier& node) { visitFields(node); }
    virtual void VisitImportDeclaration(const ImportDeclaration& node) { visitFields(node); }
    virtual void VisitVariableDeclarator(const VariableDeclarator& node) { visitFields(node); }
    virtual void VisitExportSpecifier(const ExportSpecifier& node) { visitFields(node); }
    virtual void VisitVariableDeclaration(const VariableDeclaration& node) { visitFields(node); }
    virtual void VisitYieldExpression(const YieldExpression& node) { visitFields(node); }
    virtual void VisitCallExpression(const CallExpression& node) { visitFields(node); }
    virtual void VisitNewExpression(const NewExpression& node) { visitFields(node); }
    virtual void VisitTemplateElement(const TemplateElement& node) { visitFields(node); }
    virtual void VisitTemplateLiteral(const TemplateLiteral& node) { visitFields(node); }
    virtual void VisitTaggedTemplateExpression(const TaggedTemplateExpression& node) { visitFields(node); }
    virtual void VisitMetaProperty(const MetaProperty& node) { visitFields(node); }
    virtual void VisitForInStatement(const ForEachStatement& node) { visitFields(node); }
    virtual void VisitForOfStatement(const ForEachStatement& node) { visitFields(node); }
    virtual void VisitIfStatement(const Conditional& node) { visitFields(node); }
    virtual void VisitTryStatement(const TryStatement& node) { visitFields(node); }
    virtual void VisitClassExpression(const ClassNode& node) { visitFields(node); }
    virtual void VisitClassDeclaration(const ClassNode& node) { visitFields(node); }
    virtual void VisitAssignmentExpression(const BinaryOperation& node) { visitFields(node); }
    virtual void VisitAssignmentPattern(const BinaryOperation& node) { visitFields(node); }
    virtual void VisitLogicalExpression(const BinaryOperation& node) { visitFields(node); }
    virtual void VisitBinaryExpression(const BinaryOperation& node) { visitFields(node); }
    virtual void VisitConditionalExpression(const Conditional& node) { visitFields(node); }
    virtual void VisitUnaryExpression(const UnaryOperation& node) { visitFields(node); }
    virtual void VisitUpdateExpression(const UnaryOperation& node) { visitFields(node); }
    virtual void VisitMemberExpression(const MemberExpression& node) { visitFields(node); }
    virtual void VisitExportDeclaration(const ExportDeclaration& node) { visitFields(node); }
    virtual void VisitFunctionDeclaration(const FunctionNode& node) { visitFields(node); }
    virtual void VisitFunctionExpression(const FunctionNode& node) { visitFields(node); }
    virtual void VisitArrowFunctionExpression(const FunctionNode& node) { visitFields(node); }
    virtual void VisitProperty(const Property& node) { visitFields(node); }
    virtual void VisitMethodDefinition(const MethodDefinition& node) { visitFields(node); }

    // Also an enumeration.
    virtual void VisitInt(int) {}
    virtual void VisitBool(bool) {}
    virtual void VisitString(QStringView) {}
    virtual void VisitChild(const AstNode* child) { Visit(child); }

    // Calls the operation of the node's kind; nothing for null.
    void Dispatch(const AstNode* node);

protected:
    ~KJSAstVisitorBase() = default;

    void visitFields(const auto& node)
    {
        node.forEachField([this](const auto& field) { this->visitField(field); });
    }

    template <class Node>
    void visitField(const Nodes<Node>& children)
    {
        for (const Owned<Node>& child : children)
            VisitChild(child.get());
    }

private:
    template <class Node>
    void visitField(const Owned<Node>& child)
    {
        VisitChild(child.get());
    }
    void visitField(QStringView text) { VisitString(text); }
    void visitField(const QString* text) { VisitString(*text); }
    void visitField(bool flag) { VisitBool(flag); }
    template <class Number>
    void visitField(Number number)
    {
        VisitInt(static_cast<int>(number));
    }
};

} // namespace KJSLint
