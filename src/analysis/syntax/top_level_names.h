#pragma once

// The names that a module's top level binds lexically: those of its let, const and class declarations. A
// function of the same name anywhere in the project's script keeps the whole script from compiling.

#include "analysis/syntax/ast_node.h"

#include <QSet>
#include <QString>

namespace KJSLint {

// `program` is a module's syntax tree, or null.
QSet<QString> TopLevelLexicalNames(const AstNode* program);

} // namespace KJSLint
