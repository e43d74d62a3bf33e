#pragma once

#include "analysis/assist/host_environment.h"
#include "analysis/inference/context.h"
#include "analysis/syntax/parser_base.h"

#include <optional>

struct IKJSProjectInternals;

// Keeps one context over a project's code modules, and analyses them again at the first request after a
// change.
class KJSAstAnalyzer final : public IKJSCodeAnalyzer, private KJSLint::KJSContextExtender
{
public:
    // Both outlive it.
    KJSAstAnalyzer(IKJSProjectInternals& project, KJSQELEnvironment& environment)
        : m_project(project), m_service(environment.service()), m_context(environment, this)
    {}

    void Invalidate() { m_stale = true; }

    bool GetCompletionList(const QString* source, int* position, QString* prefix, CompletionList* out,
                           int flags) override;
    bool GetMemberList(IKJSModuleCode* module, int* position, QString* prefix, CompletionList* out,
                       int flags) override;
    bool GetScopeNames(IKJSModuleCode* module, int position, QSet<QString>* names) override;
    QString GetQuickInfo(IKJSModuleCode* module, int position, QuickInfoMode mode) override;
    QString GetExpressionTextAt(IKJSModuleCode* module, int position) override;

private:
    void ExtendScope(KJSLint::KJSScope& globalScope) override;
    void ResolveHostMembers(KJSLint::KJSObject& object, const QString& globalName,
                            KJSLint::DynamicMode mode) override;
    KJSLint::KJSObjectBase* ResolveCall(const QString& functionName, std::vector<KJSVariant>& args) override;

    // A code module's text as the last analysis saw it. The text is held so that its address tells a
    // new text from it.
    struct Analysed
    {
        IKJSModuleCode* module;
        const KJSLint::AstNode* root;
        QString source;
    };

    void EnsureAnalysis();
    bool hasDialogs();
    template <class Request>
    auto answer(const KJSLint::KJSParserBase* parser, Request request);
    KJSHostValues hostValues() { return {m_service, m_context}; }

    IKJSProjectInternals& m_project;
    IKJSAnalyzedService& m_service;
    KJSLint::KJSContext m_context;
    std::vector<Analysed> m_analysed;
    // The module whose edits last took a whole analysis, and how many untraced ones followed.
    static constexpr int kRetraceAfter = 16;
    std::optional<std::size_t> m_inseparable;
    int m_untracedRuns = 0;
    bool m_stale = true;
    bool m_answering = false;
};
