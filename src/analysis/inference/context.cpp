/*
 * Analyses modules in two passes, definition before binding, and can later analyse one replaced
 * module alone. Each pass runs under a trace and with its unit as the maker of new values, so that
 * a rerun can undo the unit's work, recycle its values and compare what other units read of them.
 * Objects and the global scope come from the next manager on first request and are made for the
 * shared unit. Asking the extender for host members or a call result sets a flag that rules out a
 * rerun until the next full analysis.
 */
#include "analysis/inference/context.h"

#include "analysis/inference/binding_pass.h"
#include "analysis/inference/definition_pass.h"

#include <QScopedValueRollback>

#include <unordered_set>

namespace KJSLint {
namespace {

// What tells a top-level statement from the others whatever comes before it: the name it declares or
// assigns, if any.
const QString& statementName(const AstNode* statement)
{
    if (const auto* const function = nodeAs<FunctionNode>(statement))
        return nodeName(function->id());
    if (const auto* const declaration = nodeAs<ClassNode>(statement))
        return nodeName(declaration->id());
    if (const auto* const variables = nodeAs<VariableDeclaration>(statement))
        return variables->declarations().empty() ? nodeName(nullptr)
                                                 : nodeName(variables->declarations().front()->id());
    const auto* const expression = nodeAs<ExpressionStatement>(statement);
    const auto* const assignment = nodeAs<BinaryOperation>(expression ? expression->expression() : nullptr);
    // For `a.b = 1` the name is b, for `x = 1` it is x. A bare call gets the name of a null node,
    // so several of them differ only by the running number that runPass adds.
    if (!assignment || assignment->kind != Kind::AssignmentExpression)
        return nodeName(nullptr);
    return isKind(assignment->left(), Kind::MemberExpression) ? memberPropertyName(assignment->left())
                                                              : nodeName(assignment->left());
}

} // namespace

void KJSContext::runBindingPasses(const std::vector<const AstNode*>& roots, bool traced)
{
    ++m_counts.whole;
    clear();
    m_bindings.clear();
    m_askedTheHost = false;
    m_roots = roots;
    m_scopeNodes.assign(roots.size(), {});
    m_tracesOfPasses.start(roots.size(), traced);
    for (std::size_t unit = 0; unit < roots.size(); ++unit)
        runPass(static_cast<UnitId>(unit), Pass::Definition);
    // Binding starts only when every unit has its definitions, so a module can use a global name
    // that a later module declares.
    for (std::size_t unit = 0; unit < roots.size(); ++unit)
        runPass(static_cast<UnitId>(unit), Pass::Binding);
}

bool KJSContext::rerunBindingPasses(std::size_t index, const AstNode* root)
{
    forgetAnswers();
    const auto unit = static_cast<UnitId>(index);
    // With three roots, index 3 is refused here, before anything is changed. A refusal after rerun
    // has begun comes too late for that: the old work is already undone.
    const std::optional<KJSTraces::Seen> seen =
        m_askedTheHost || index >= m_roots.size() ? std::nullopt : m_tracesOfPasses.separate(unit);
    if (seen && rerun(unit, root, *seen)) {
        ++(seen->empty() ? m_counts.alone : m_counts.keptReaders);
        return true;
    }
    ++m_counts.refused;
    return false;
}

bool KJSContext::rerun(UnitId unit, const AstNode* root, const KJSTraces::Seen& seen)
{
    m_tracesOfPasses.undo(unit);
    // A key left behind could equal the address of a node in the new tree and give it a scope of
    // the old one. The exchange leaves the list empty for CreateScope to fill again.
    for (const AstNode* const node : std::exchange(m_scopeNodes[unit], {}))
        m_bindings.erase(node);
    recycle(unit);
    m_roots[unit] = root;
    runPass(unit, Pass::Definition);
    runPass(unit, Pass::Binding);

    // Until the check is done, no new value takes the place of one that went.
    const std::vector<std::unique_ptr<KJSObjectBase>> gone = endRecycling();
    std::unordered_set<const KJSObjectBase*> goneValues;
    for (const std::unique_ptr<KJSObjectBase>& value : gone)
        goneValues.insert(value.get());
    // The flag is tested again because the passes just run may have asked the extender themselves.
    return !m_askedTheHost && m_tracesOfPasses.seeTheSame(unit, seen, [&](const KJSObjectBase& value) {
        return !goneValues.contains(&value);
    });
}

// A pass traces what it touches of the values of other units, and makes values for its own, keyed by the
// top-level statement that it visits.
void KJSContext::runPass(UnitId unit, Pass pass)
{
    const QScopedValueRollback traced(m_traces, &m_tracesOfPasses);
    const Making making(*this, unit);
    m_tracesOfPasses.begin(unit, pass);
    const auto* const program = nodeAs<Block>(m_roots[unit]);
    const auto visit = [&](auto visitor) {
        if (!program || program->kind != Kind::Program) {
            visitor.Visit(m_roots[unit]);
            return;
        }
        m_statementsSeen.clear();
        for (const Owned<>& statement : program->body()) {
            // The key mixes pass, name, kind and the number of earlier statements alike in these.
            // Two functions named f get numbers 0 and 1, and a new `let g` between them changes
            // neither, so their values can be matched in a rerun.
            const ValueKey named =
                mixKey(mixKey(static_cast<ValueKey>(pass), textKey(statementName(statement.get()))),
                       statement ? static_cast<ValueKey>(statement->kind) : 0);
            keyValues(unit, mixKey(named, static_cast<ValueKey>(m_statementsSeen[named]++)));
            visitor.Visit(statement.get());
        }
        keyValues(kSharedUnit, 0);
    };
    if (pass == Pass::Definition)
        visit(KJSDefinitionVisitor(*this));
    else
        visit(KJSBindingVisitor(*this));
}

KJSScope* KJSContext::CreateScope(const AstNode& node, KJSScope* parent)
{
    // The list is indexed by unit, so a scope made under a negative creator has no place in it and
    // is not erased by a rerun.
    if (creator() >= 0)
        m_scopeNodes[creator()].push_back(&node);
    return m_bindings[&node] = Create<KJSScope>(parent);
}

KJSObject* KJSContext::GetObject(ObjectId id)
{
    if (id == BuiltinId::None)
        return nullptr;
    if (KJSObject* const known = findObject(id))
        return known;
    KJSObject* const shared = m_next.GetObject(id);
    if (!shared)
        return nullptr;
    // Made for the asking unit, the object would be recycled when that unit is rerun, though
    // others may hold it.
    const Making forAll(*this, kSharedUnit);
    return enterObject(id, instantiateObject(*shared, *this));
}

KJSCustomPrimitive* KJSContext::GetCustomPrimitive(const QString& name, ObjectId typeId)
{
    const KJSCustomPrimitive* const shared = m_next.GetCustomPrimitive(name, typeId);
    return shared ? CreateCustomPrimitive(shared->name(), shared->typeId()) : nullptr;
}

KJSScope* KJSContext::GetGlobalScope()
{
    if (!m_globalScope) {
        // A visitor's constructor asks for this scope, so the code can run inside a unit's pass.
        // The two guards keep the scope from becoming that unit's value and its setup out of the
        // unit's trace.
        const Making forAll(*this, kSharedUnit);
        const Untraced untraced(*this);
        m_globalScope = instantiateScope(*m_next.GetGlobalScope(), *this);
        if (m_extender)
            m_extender->ExtendScope(*m_globalScope);
    }
    return m_globalScope;
}

void KJSContext::ExtendObject(KJSObject& object, const QString& globalName, DynamicMode mode)
{
    if (!m_extender)
        return;
    m_askedTheHost = true;
    m_extender->ResolveHostMembers(object, globalName, mode);
}

KJSObjectBase* KJSContext::ResolveCall(const QString& functionName, std::vector<KJSVariant>& args)
{
    if (!m_extender)
        return nullptr;
    m_askedTheHost = true;
    return m_extender->ResolveCall(functionName, args);
}

} // namespace KJSLint
