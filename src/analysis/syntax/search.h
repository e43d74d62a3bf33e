#pragma once

#include "analysis/syntax/visitor.h"

namespace KJSLint {

// From a root down.
using NodePath = std::vector<const AstNode*>;

// Whether the node is one whose type can be asked for.
bool isTypableNode(const AstNode* node);
// The innermost typable node that contains the offset; `path` receives the way to it, both ends included.
// Null and an empty path when there is none. On the name after a "." it is the whole member expression.
const AstNode* findNodeAt(const AstNode* root, int offset, NodePath* path);
// The innermost node of any kind that contains the offset, with its path as above: a block between its
// statements, say, where findNodeAt() sees only the function around it.
const AstNode* findInnermostAt(const AstNode* root, int offset, NodePath* path);

} // namespace KJSLint
