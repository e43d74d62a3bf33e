#pragma once

// The names that a module's top level binds lexically: those of its let, const and class declarations. A
// function of the same name anywhere in the project's script keeps the whole script from compiling.

#include "analysis/syntax/ast_node.h"

#include <QSet>
#include <QString>

namespace KJSLint {

// `program` is a module's syntax tree, or null.
QSet<QString> TopLevelLexicalNames(const AstNode* program);
// The names that a module binds in the script's variables, besides its top-level functions: those of its var
// declarations outside functions, and of functions declared in its blocks, which a sloppy script assigns when
// the block runs. A top-level function of the same name is assigned over.
QSet<QString> TopLevelVarNames(const AstNode* program);

} // namespace KJSLint
