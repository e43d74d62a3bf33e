#pragma once

// Which value an expression stands for. What cannot be typed gives null.

#include "analysis/inference/context.h"
#include "analysis/syntax/ast.h"

namespace KJSLint {

KJSObjectBase* evalNodeType(const AstNode* node, KJSContext& context, KJSScope& scope);

// The scope of the enclosing function; at the top level, the outermost scope.
KJSScope& followOwnerChain(KJSScope& scope);
// The value of "this".
KJSObject& ownerChainLookup(KJSScope& scope);
// The scope in which a declaration's names land.
KJSScope& targetScope(const VariableDeclaration& declaration, KJSScope& scope);
// "a.b.c"
KJSObjectBase* resolveDottedPath(const QString& path, KJSScope& scope);

} // namespace KJSLint
