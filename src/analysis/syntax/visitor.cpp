#include "analysis/syntax/visitor.h"

#include <array>

namespace KJSLint {
namespace {

using Base = KJSAstVisitorBase;

template <class Node>
void callWith(Base& visitor, void (Base::*operation)(const Node&), const AstNode& node)
{
    (visitor.*operation)(static_cast<const Node&>(node));
}

template <auto operation>
void call(Base& visitor, const AstNode& node)
{
    callWith(visitor, operation, node);
}

template <auto... operations>
constexpr std::array<void (*)(Base&, const AstNode&), sizeof...(operations)> kCalls = {call<operations>...};

// From kind 1 on.
constexpr auto& kCallByKind = kCalls<
    &Base::VisitReserved1, &Base::VisitDebuggerStatement, &Base::VisitEmptyStatement, &Base::VisitReserved4,
    &Base::VisitNullLiteral, &Base::VisitNumericLiteral, &Base::VisitRegExpLiteral,
    &Base::VisitBooleanLiteral, &Base::VisitThisExpression, &Base::VisitSuper, &Base::VisitProgram,
    &Base::VisitBlockStatement, &Base::VisitSequenceExpression, &Base::VisitArrayExpression,
    &Base::VisitArrayPattern, &Base::VisitArguments, &Base::VisitIdentifier, &Base::VisitBreakStatement,
    &Base::VisitContinueStatement, &Base::VisitExpressionStatement, &Base::VisitReturnStatement,
    &Base::VisitThrowStatement, &Base::VisitSpreadElement, &Base::VisitRestElement, &Base::VisitStringLiteral,
    &Base::VisitAwaitExpression, &Base::VisitImportExpression, &Base::VisitObjectExpression,
    &Base::VisitObjectPattern, &Base::VisitDoWhileStatement, &Base::VisitWhileStatement,
    &Base::VisitWithStatement, &Base::VisitLabeledStatement, &Base::VisitForInHead, &Base::VisitForOfHead,
    &Base::VisitCatchClause, &Base::VisitSwitchCase, &Base::VisitForHead, &Base::VisitForStatement,
    &Base::VisitSwitchStatement, &Base::VisitImportSpecifier, &Base::VisitImportDeclaration,
    &Base::VisitVariableDeclarator, &Base::VisitExportSpecifier, &Base::VisitVariableDeclaration,
    &Base::VisitYieldExpression, &Base::VisitCallExpression, &Base::VisitNewExpression,
    &Base::VisitTemplateElement, &Base::VisitTemplateLiteral, &Base::VisitTaggedTemplateExpression,
    &Base::VisitMetaProperty, &Base::VisitForInStatement, &Base::VisitForOfStatement, &Base::VisitIfStatement,
    &Base::VisitTryStatement, &Base::VisitClassExpression, &Base::VisitClassDeclaration,
    &Base::VisitAssignmentExpression, &Base::VisitAssignmentPattern, &Base::VisitLogicalExpression,
    &Base::VisitBinaryExpression, &Base::VisitConditionalExpression, &Base::VisitUnaryExpression,
    &Base::VisitUpdateExpression, &Base::VisitMemberExpression, &Base::VisitExportDeclaration,
    &Base::VisitFunctionDeclaration, &Base::VisitFunctionExpression, &Base::VisitArrowFunctionExpression,
    &Base::VisitProperty, &Base::VisitMethodDefinition>;
static_assert(kCallByKind.size() + 1 == kAstNodeKindLimit);

} // namespace

void KJSAstVisitorBase::Dispatch(const AstNode* node)
{
    if (node)
        kCallByKind[static_cast<std::size_t>(node->kind) - 1](*this, *node);
}

} // namespace KJSLint
