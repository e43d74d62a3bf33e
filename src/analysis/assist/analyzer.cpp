#include "analysis/assist/analyzer.h"

#include "analysis/assist/assistant.h"
#include "analysis/assist/code_modules.h"
#include "analysis/syntax/parser.h"
#include "core/internals.h"

using namespace KJSLint;

namespace {

std::shared_ptr<KJSParserLoose> parserOf(IKJSModuleCode* module)
{
    std::shared_ptr<KJSParserLoose> parser;
    if (module)
        module->GetParser(&parser);
    return parser;
}

} // namespace

// When the text of one module alone changed, its passes alone run again, if the context finds that this gives
// what running them all would.
void KJSAstAnalyzer::EnsureAnalysis()
{
    if (!std::exchange(m_stale, false))
        return;

    std::vector<Analysed> analysed;
    std::vector<const AstNode*> roots;
    for (const ComPtr<IKJSModuleCode>& module : CodeModulesOf(m_project)) {
        if (const std::shared_ptr<KJSParserLoose> parser = parserOf(module.get())) {
            analysed.push_back({module.get(), parser->root(), parser->source()});
            roots.push_back(parser->root());
        }
    }

    const bool dialogs = hasDialogs();
    bool sameModules = analysed.size() == m_analysed.size() && !dialogs;
    std::vector<std::size_t> changed;
    for (std::size_t index = 0; sameModules && index < analysed.size(); ++index) {
        const Analysed& now = analysed[index];
        const Analysed& before = m_analysed[index];
        sameModules = now.module == before.module;
        if (now.root != before.root || now.source.constData() != before.source.constData())
            changed.push_back(index);
    }
    m_analysed = std::move(analysed);

    if (!sameModules || changed.size() != 1) {
        m_inseparable.reset();
        m_context.runBindingPasses(roots, !dialogs);
        return;
    }
    const std::size_t edited = changed.front();
    if (m_context.rerunBindingPasses(edited, roots[edited])) {
        m_inseparable.reset();
        return;
    }
    // Typing that changes what other modules read of this one, or in a module whose passes read what later
    // ones bind, analyses the whole project at every keystroke. Tracing those analyses would only slow them
    // down; one in kRetraceAfter is traced, in case that stopped.
    const bool traced = m_inseparable != edited || ++m_untracedRuns >= kRetraceAfter;
    if (traced) {
        m_inseparable = edited;
        m_untracedRuns = 0;
    }
    m_context.runBindingPasses(roots, traced);
}

// Their forms lend the project globals that the context does not trace.
bool KJSAstAnalyzer::hasDialogs()
{
    IKJSModules* const modules = m_project.GetModules();
    for (int index = 0; modules && index < modules->GetCount(); ++index) {
        if (modules->GetItem(index)->GetType() != ModuleType::Code)
            return true;
    }
    return false;
}

// A request can call into the host and its add-ons, which may close the project or ask again meanwhile.
template <class Request>
auto KJSAstAnalyzer::answer(const KJSParserBase* parser, Request request)
{
    if (!parser || m_answering)
        return std::invoke_result_t<Request, const KJSAssistant&>();

    const ComPtr<IKJSProject> held(&m_project);
    const QScopedValueRollback answering(m_answering, true);
    EnsureAnalysis();
    return request(KJSAssistant(m_context, *parser));
}

bool KJSAstAnalyzer::GetCompletionList(const QString* source, int* position, QString* prefix,
                                       CompletionList* out, int flags)
{
    KJSParserLoose parser;
    parser.Parse(*source);
    return answer(&parser, [&](const KJSAssistant& text) {
        return text.ListMembersAt(*position, *prefix, flags, *out);
    });
}

bool KJSAstAnalyzer::GetMemberList(IKJSModuleCode* module, int* position, QString* prefix,
                                   CompletionList* out, int flags)
{
    return answer(parserOf(module).get(), [&](const KJSAssistant& text) {
        return text.ListMembersAt(*position, *prefix, flags, *out);
    });
}

bool KJSAstAnalyzer::GetScopeNames(IKJSModuleCode* module, int position, QSet<QString>* names)
{
    return answer(parserOf(module).get(),
                  [&](const KJSAssistant& text) { return text.scopeNamesAt(position, *names); });
}

QString KJSAstAnalyzer::GetQuickInfo(IKJSModuleCode* module, int position, QuickInfoMode mode)
{
    return answer(parserOf(module).get(),
                  [&](const KJSAssistant& text) { return text.quickInfoAt(position, mode); });
}

QString KJSAstAnalyzer::GetExpressionTextAt(IKJSModuleCode* module, int position)
{
    return answer(parserOf(module).get(),
                  [&](const KJSAssistant& text) { return text.expressionTextAt(position); });
}

void KJSAstAnalyzer::ExtendScope(KJSScope& globalScope)
{
    hostValues().LoadHostMembers(globalScope, &m_project);
}

void KJSAstAnalyzer::ResolveHostMembers(KJSObject& object, const QString& globalName, DynamicMode mode)
{
    KJSVariant value;
    MemberKind kind = MemberKind::ReadWrite;
    JSApiObject type;
    KJSVariant error;
    if (!m_service.GetGlobal(m_project.GetEngineProject(), Utf16(globalName), &value, &kind, &type, &error))
        return;

    if (mode == DynamicMode::Container)
        hostValues().defineControls(object, value.ToUnknown());
    else
        hostValues().defineMembers(object, type.getProperties, value.ToUnknown());
}

// Only the real object knows its members.
KJSObjectBase* KJSAstAnalyzer::ResolveCall(const QString& functionName, std::vector<KJSVariant>& args)
{
    // This flag keeps CreateObject from starting an application and from asking questions.
    if (functionName == QStringView(u"CreateObject"))
        args.emplace_back().SetBool(true);

    KJSObject& result = hostValues().createExtensionObject();
    JSApiCall call{.name = Utf16(functionName),
                   .arguments = {static_cast<int>(args.size()), args.data()},
                   .ide = m_project.GetIDE()->GetHostInterface()};
    if (m_service.CallGlobalFunction(m_project.GetEngineProject(), &call))
        hostValues().defineMembers(result, call.resultType.getProperties, call.result.ToUnknown());
    return &result;
}
