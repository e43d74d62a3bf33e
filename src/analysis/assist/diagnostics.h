#pragma once

#include "analysis/syntax/visitor.h"

#include <zodar/tokenizer.h>

#include <QSet>

struct IKJSProjectInternals;

// The two optional rules for the top level of a module, and for plain blocks there: nothing but declarations
// with simple values, and no name declared twice. On its way it looks out for "debugger" statements.
class KJSCustomCompiler final : public KJSLint::KJSAstVisitorBase
{
public:
    struct Rules
    {
        bool disallowRedeclaration = false;
        bool disallowGlobalExpressions = false;
    };

    struct Findings
    {
        bool isClean() const { return violation.code == KJSLint::JSExceptionType::None; }

        KJSLint::SyntaxException violation; // the first
        bool seenDebugger = false;
    };

    // Checks every code module by the user's settings. A violation brings the editor forward, and is
    // announced on the window of its module.
    static Findings Run(IKJSProjectInternals& project);

    // For one module.
    KJSCustomCompiler(Rules rules, Findings& findings) : m_rules(rules), m_findings(findings) {}

    void Visit(const KJSLint::AstNode* node) override;

private:
    // Whether to descend into the node.
    bool CheckNode(const KJSLint::AstNode& node);
    void checkDeclarators(const KJSLint::VariableDeclaration& declaration);
    void DeclareName(const KJSLint::Identifier* name);
    void refuseAtTopLevel(const KJSLint::AstNode& node);
    void record(const KJSLint::AstNode& node, KJSLint::JSExceptionType code, const QString& text = {});

    Rules m_rules;
    Findings& m_findings;
    QSet<QString> m_declared;
    bool m_inGlobal = true;
};
