/*
 * Lists the function declarations outside any other function, with their ranges and parameters.
 * Visit() descends only where VisitFunction() returns true, which is into a program or a block. A
 * function in a bare block is therefore found, but one inside another function or an "if" is not.
 */
#include "analysis/syntax/outmost_functions.h"

#include <zodar/module.h>

namespace KJSLint {
namespace {

void addParameter(KJSOutMostFuncInfo& info, const AstNode* param)
{
    auto kind = KJSOutMostFuncInfo::Plain;
    if (param->kind == Kind::ArrayPattern) {
        kind = KJSOutMostFuncInfo::ArrayPattern;
    } else if (param->kind == Kind::RestElement) {
        kind = KJSOutMostFuncInfo::Rest;
        // From here on the name is that of the operand: "...rest" is recorded as "rest", with the
        // kind Rest.
        param = nodeAs<OperandNode>(param)->argument();
    }
    // For f(a, {b}) the names are "a" and "arg1". The number is the position from 0, so paramCount
    // may rise only afterwards.
    const bool isNamed = param->kind == Kind::Identifier && !nodeName(param).isEmpty();
    info.paramNames += isNamed ? nodeName(param) : unnamedParameterName(info.paramCount);
    info.paramKinds.push_back(kind);
    ++info.paramCount;
}

KJSOutMostFuncInfo describe(const FunctionNode& function)
{
    const Block& body = *nodeAs<Block>(function.body());
    KJSOutMostFuncInfo info{.name = function.id()->name(),
                            .start = function.start,
                            .end = function.end,
                            .bodyStart = body.body().empty() ? body.start : body.body().front()->start,
                            .bodyEnd = body.body().empty() ? body.end : body.body().back()->end};
    for (const Owned<>& param : function.params()) {
        if (!isTrailingComma(function, param.get()))
            addParameter(info, param.get());
    }
    return info;
}

} // namespace

void KJSAstOutMostFuncVisitor::Visit(const AstNode* node)
{
    if (node && VisitFunction(*node))
        Dispatch(node);
}

bool KJSAstOutMostFuncVisitor::VisitFunction(const AstNode& node)
{
    if (node.kind == Kind::FunctionDeclaration) {
        const FunctionNode& function = *nodeAs<FunctionNode>(&node);
        if (!function.id()->isPlaceholder && !(function.flags() & FunctionFlag::Generator))
            m_out->push_back(describe(function));
    }
    return Block::holds(node.kind);
}

QString unnamedParameterName(int index)
{
    return QStringLiteral("arg%1").arg(index);
}

bool isTrailingComma(const FunctionNode& function, const AstNode* param)
{
    // Only a placeholder in last place is dropped; one further forward still counts as a
    // parameter.
    return param->isPlaceholder && param == function.params().back().get();
}

// False only for a null module. Without any functions the result is true and nothing is appended.
bool collectOutMostFunctions(IKJSModuleCode* module, std::vector<KJSOutMostFuncInfo>* out)
{
    if (!module)
        return false;
    KJSAstOutMostFuncVisitor(out).Visit(module->GetSyntaxTree());
    return true;
}

} // namespace KJSLint
