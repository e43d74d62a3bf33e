/*
 * Walks the syntax trees of a project's code modules in order, recording the first breach of the
 * top-level rules and noting debugger statements on the way. The modules share one Findings, and a
 * violation in it ends both the walk and the loop over the modules. Visit asks CheckNode about a
 * node first, and dispatches to its children if the answer is yes.
 */
#include "analysis/assist/diagnostics.h"

#include "analysis/assist/code_modules.h"
#include "core/internals.h"

#include <zodar/notify.h>
#include <zodar/window.h>

#include <QScopedValueRollback>

using namespace KJSLint;

namespace {

using SimpleValue = OfKind<Kind::NullLiteral, Kind::NumericLiteral, Kind::RegExpLiteral, Kind::BooleanLiteral,
                           Kind::Identifier, Kind::StringLiteral, Kind::TemplateLiteral>;
// A body of its own: what it declares is not a top-level name. Expressions count with declarations, or the
// variables of two functions called in place would be taken for one top-level name declared twice.
using OwnBody = OfKind<Kind::FunctionDeclaration, Kind::FunctionExpression, Kind::ArrowFunctionExpression,
                       Kind::ClassDeclaration, Kind::ClassExpression>;

} // namespace

KJSCustomCompiler::Findings KJSCustomCompiler::Run(IKJSProjectInternals& project)
{
    IKJSIDE& ide = *project.GetIDE();
    IKZYBSettings& settings = *ide.GetSettings();
    const Rules rules{settings.GetDisallowIdRedeclaration(), settings.GetDisallowInvalidExpressionInGlobal()};

    Findings findings;
    for (const ComPtr<IKJSModuleCode>& module : CodeModulesOf(project)) {
        // A new visitor per module starts with no declared names, so one name used in two modules
        // is no redeclaration.
        KJSCustomCompiler(rules, findings).Visit(module->GetSyntaxTree());
        // A debugger statement alone leaves the findings clean, so the search goes on to the next
        // module.
        if (findings.isClean())
            continue;

        ide.ShowIDE();
        // Without such a window nothing is announced, but the violation is still returned.
        if (const ComPtr<IKZybModuleWindow> window{module->GetWindow()})
            Notify<NotifyId::DiagnosticViolated>(*window, module.get(), &findings.violation);
        break;
    }
    return findings;
}

void KJSCustomCompiler::Visit(const AstNode* node)
{
    // CheckNode has to run before the flag below changes: the name of a function declared at the
    // top level is itself a top-level name, while the names in its body are not.
    if (!node || !m_findings.isClean() || !CheckNode(*node))
        return;
    // Nested statements at the top level still declare top-level names; function and class bodies do not.
    const QScopedValueRollback inGlobal(m_inGlobal, m_inGlobal && !OwnBody::holds(node->kind));
    Dispatch(node);
}

bool KJSCustomCompiler::CheckNode(const AstNode& node)
{
    switch (node.kind) {
    case Kind::DebuggerStatement:
        m_findings.seenDebugger = true;
        return false;
    case Kind::EmptyStatement:
        return false;
    case Kind::Program:
    case Kind::BlockStatement:
        return true;
    case Kind::VariableDeclaration:
        checkDeclarators(*nodeAs<VariableDeclaration>(&node));
        return false;
    case Kind::ExpressionStatement:
        // A string is a directive such as "use strict", and holds nothing to look into.
        if (isKind(nodeAs<ExpressionStatement>(&node)->expression(), Kind::StringLiteral))
            return false;
        // Judged as a whole, whatever the expression is. The walk then goes into it to look for
        // debugger statements.
        refuseAtTopLevel(node);
        break;
    case Kind::ClassDeclaration:
        DeclareName(nodeAs<ClassNode>(&node)->id());
        break;
    case Kind::FunctionDeclaration:
        DeclareName(nodeAs<FunctionNode>(&node)->id());
        break;
    default:
        refuseAtTopLevel(node);
    }
    return !m_findings.seenDebugger;
}

void KJSCustomCompiler::checkDeclarators(const VariableDeclaration& declaration)
{
    for (const Owned<VariableDeclarator>& declarator : declaration.declarations()) {
        // `var a = 1` and `var a = b` pass, `var a = f()` is refused. A declarator without a value
        // has nothing to refuse.
        if (declarator->init() && !SimpleValue::holds(declarator->init()->kind))
            refuseAtTopLevel(*declarator);
        // A destructuring pattern is no identifier, so it arrives as null and declares nothing
        // here.
        DeclareName(nodeAs<Identifier>(declarator->id()));
    }
}

void KJSCustomCompiler::DeclareName(const Identifier* name)
{
    // A placeholder is no name from the text, so two of them must not count as a name declared
    // twice.
    if (!m_inGlobal || !m_rules.disallowRedeclaration || !name || name->isPlaceholder)
        return;
    if (m_declared.contains(name->name()))
        record(*name, JSExceptionType::Redeclaration, name->name());
    m_declared.insert(name->name());
}

void KJSCustomCompiler::refuseAtTopLevel(const AstNode& node)
{
    if (m_inGlobal && m_rules.disallowGlobalExpressions)
        record(node, JSExceptionType::NotAllowedAtTopLevel);
}

void KJSCustomCompiler::record(const AstNode& node, JSExceptionType code, const QString& text)
{
    // Later violations are dropped, so the one reported is the first that the walk meets.
    if (m_findings.isClean())
        m_findings.violation = {node.start, node.end, code, text};
}
