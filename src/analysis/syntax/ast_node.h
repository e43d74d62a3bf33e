#pragma once

// What every node of a syntax tree is made of. ast.h gives the fields their names.

#include "analysis/syntax/node_arena.h"

#include <zodar/tokens.h>

#include <algorithm>

namespace KJSLint {

// clang-format off
enum class AstNodeKind : std::int32_t {
    // 1 and 4 are reserved.
    DebuggerStatement = 2, EmptyStatement, NullLiteral = 5, NumericLiteral, RegExpLiteral, BooleanLiteral,
    ThisExpression,
    Super = 10, Program, BlockStatement, SequenceExpression, ArrayExpression, ArrayPattern, Arguments,
    Identifier, BreakStatement, ContinueStatement,
    ExpressionStatement = 20, ReturnStatement, ThrowStatement, SpreadElement, RestElement, StringLiteral,
    AwaitExpression, ImportExpression, ObjectExpression, ObjectPattern,
    DoWhileStatement = 30, WhileStatement, WithStatement, LabeledStatement, ForInHead, ForOfHead, CatchClause,
    SwitchCase, ForHead, ForStatement,
    SwitchStatement = 40, ImportSpecifier, ImportDeclaration, VariableDeclarator, ExportSpecifier,
    VariableDeclaration, YieldExpression, CallExpression, NewExpression, TemplateElement,
    TemplateLiteral = 50, TaggedTemplateExpression, MetaProperty, ForInStatement, ForOfStatement, IfStatement,
    TryStatement, ClassExpression, ClassDeclaration, AssignmentExpression,
    AssignmentPattern = 60, LogicalExpression, BinaryExpression, ConditionalExpression, UnaryExpression,
    UpdateExpression, MemberExpression, ExportDeclaration, FunctionDeclaration, FunctionExpression,
    ArrowFunctionExpression = 70, Property, MethodDefinition,
};
// clang-format on

using Kind = AstNodeKind;

inline constexpr std::size_t kAstNodeKindLimit = static_cast<std::size_t>(Kind::MethodDefinition) + 1;

// A node's range covers those of its children. Only the parser makes nodes, and it keeps every tree low
// enough to be walked by recursion.
struct AstNode
{
    // Both ends count.
    bool contains(int offset) const { return start.offset <= offset && offset <= end.offset; }

    void setFields() {}
    void forEachField(auto&&) const {}

    bool isPlaceholder = false; // made up for what the source lacks
    std::uint16_t height = 0;   // of the subtree; 0 for a leaf
    AstNodeKind kind{};
    Position start;
    Position end;
};

// A node has one parent, but its memory, its lists and its texts are the parser's. No field may own anything
// else.
struct LeaveToArena
{
    void operator()(AstNode*) const {}
};

template <class Node = AstNode>
using Owned = std::unique_ptr<Node, LeaveToArena>;
template <class Node = AstNode>
using Nodes = std::vector<Owned<Node>, ArenaAllocator<Owned<Node>>>;

template <class A>
struct AstNode1 : AstNode
{
    void setFields(A a) { m_first = std::move(a); }
    void forEachField(auto&& visit) const { visit(m_first); }

protected:
    A m_first{};
};

template <class A, class B>
struct AstNode2 : AstNode1<A>
{
    void setFields(A a, B b)
    {
        AstNode1<A>::setFields(std::move(a));
        m_second = std::move(b);
    }
    void forEachField(auto&& visit) const
    {
        AstNode1<A>::forEachField(visit);
        visit(m_second);
    }

protected:
    B m_second{};
};

template <class A, class B, class C>
struct AstNode3 : AstNode2<A, B>
{
    void setFields(A a, B b, C c)
    {
        AstNode2<A, B>::setFields(std::move(a), std::move(b));
        m_third = std::move(c);
    }
    void forEachField(auto&& visit) const
    {
        AstNode2<A, B>::forEachField(visit);
        visit(m_third);
    }

protected:
    C m_third{};
};

template <class A, class B, class C, class D>
struct AstNode4 : AstNode3<A, B, C>
{
    void setFields(A a, B b, C c, D d)
    {
        AstNode3<A, B, C>::setFields(std::move(a), std::move(b), std::move(c));
        m_fourth = std::move(d);
    }
    void forEachField(auto&& visit) const
    {
        AstNode3<A, B, C>::forEachField(visit);
        visit(m_fourth);
    }

protected:
    D m_fourth{};
};

// The kinds whose nodes are of a class.
template <AstNodeKind first, AstNodeKind... others>
struct OfKind
{
    static constexpr AstNodeKind kFirstKind = first;

    static constexpr bool holds(AstNodeKind kind) { return ((kind == first) || ... || (kind == others)); }
};

// Null when the node is null or of another class.
template <class Node>
const Node* nodeAs(const AstNode* node)
{
    return node && Node::holds(node->kind) ? static_cast<const Node*>(node) : nullptr;
}

inline bool isKind(const AstNode* node, AstNodeKind kind)
{
    return node && node->kind == kind;
}

} // namespace KJSLint
