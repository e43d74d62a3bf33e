#pragma once

// The functions that a module declares at its top level: its macros.

#include "analysis/syntax/visitor.h"

#include <QStringList>

struct IKJSModuleCode;

struct KJSOutMostFuncInfo
{
    enum ParamKind : int { Plain = 0, ArrayPattern = 1, Rest = 2 };

    QString name;
    int paramCount = 0;
    QStringList paramNames; // "arg0", "arg1" and so on for those without a name
    std::vector<int> paramKinds;
    KJSLint::Position start;
    KJSLint::Position end;
    KJSLint::Position bodyStart; // of the first statement; the body's brace when it is empty
    KJSLint::Position bodyEnd;   // of the last statement; of the body when it is empty
};

namespace KJSLint {

// Looks into plain blocks and nothing else. Generators and functions without a name do not count.
class KJSAstOutMostFuncVisitor final : public KJSAstVisitorBase
{
public:
    explicit KJSAstOutMostFuncVisitor(std::vector<KJSOutMostFuncInfo>* out) : m_out(out) {}

    void Visit(const AstNode* node) override;

private:
    // Whether to descend into the node.
    bool VisitFunction(const AstNode& node);

    std::vector<KJSOutMostFuncInfo>* m_out;
};

// False for a null module.
bool collectOutMostFunctions(IKJSModuleCode* module, std::vector<KJSOutMostFuncInfo>* out);

// What stands in the lists for a parameter without a name of its own: "arg" and its index from 0.
QString unnamedParameterName(int index);
// The placeholder that a comma after the last parameter leaves, which is no parameter.
bool isTrailingComma(const FunctionNode& function, const AstNode* param);

} // namespace KJSLint
