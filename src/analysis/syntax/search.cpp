/*
 * Finds the innermost node at a text offset, together with the way to it from the root. Both entry
 * points clear the path and run the same visitor with a different predicate. The visitor goes down
 * through nodes that contain the offset and tests them on the way back up, so a deeper match wins.
 */
#include "analysis/syntax/search.h"

namespace KJSLint {
namespace {

using Typable = OfKind<Kind::NullLiteral, Kind::NumericLiteral, Kind::RegExpLiteral, Kind::BooleanLiteral,
                       Kind::ThisExpression, Kind::Super, Kind::SequenceExpression, Kind::ArrayExpression,
                       Kind::Arguments, Kind::Identifier, Kind::StringLiteral, Kind::ObjectExpression,
                       Kind::YieldExpression, Kind::CallExpression, Kind::NewExpression,
                       Kind::TemplateLiteral, Kind::TaggedTemplateExpression, Kind::ClassExpression,
                       Kind::ClassDeclaration, Kind::AssignmentExpression, Kind::LogicalExpression,
                       Kind::BinaryExpression, Kind::ConditionalExpression, Kind::UnaryExpression,
                       Kind::UpdateExpression, Kind::MemberExpression, Kind::FunctionDeclaration,
                       Kind::FunctionExpression, Kind::ArrowFunctionExpression, Kind::MethodDefinition>;

// Good for one search, as m_found is not cleared again.
class KJSAstSearchVisitor final : public KJSAstVisitorBase
{
public:
    using Predicate = bool (*)(const AstNode*);

    KJSAstSearchVisitor(Predicate predicate, int offset, NodePath& path)
        : m_predicate(predicate), m_offset(offset), m_path(path)
    {}

    const AstNode* found() const { return m_found; }

    void Visit(const AstNode* node) override
    {
        // Once a node is found, the siblings still to be visited are passed over.
        if (m_found || !node || !node->contains(m_offset))
            return;
        m_path.push_back(node);
        Dispatch(node);
        // Tested after the children, so an enclosing node is taken only if nothing inside it
        // matched.
        if (!m_found && m_predicate(node))
            m_found = node;
        // A node without a match leaves the path again; after a match the nodes above it stay,
        // which makes the path complete.
        if (!m_found)
            m_path.pop_back();
    }

    void VisitMemberExpression(const MemberExpression& node) override
    {
        Visit(node.object());
        // In "a[b]" the property is searched like any expression; in "a.b" it is not, so the
        // search stops at the whole member expression.
        if (node.isComputed())
            Visit(node.property());
    }

private:
    const AstNode* m_found = nullptr;
    Predicate m_predicate;
    int m_offset;
    NodePath& m_path;
};

} // namespace

bool isTypableNode(const AstNode* node)
{
    // A placeholder identifier stands for a missing name, so the search falls back to the node
    // around it.
    return node && Typable::holds(node->kind) && !(node->kind == Kind::Identifier && node->isPlaceholder);
}

const AstNode* findNodeAt(const AstNode* root, int offset, NodePath* path)
{
    path->clear();
    KJSAstSearchVisitor search(isTypableNode, offset, *path);
    search.Visit(root);
    return search.found();
}

const AstNode* findInnermostAt(const AstNode* root, int offset, NodePath* path)
{
    path->clear();
    // Every node matches, so the result is the first one on the way up, the deepest that was
    // reached.
    KJSAstSearchVisitor search([](const AstNode*) { return true; }, offset, *path);
    search.Visit(root);
    return search.found();
}

} // namespace KJSLint
