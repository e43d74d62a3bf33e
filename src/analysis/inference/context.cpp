#include "analysis/inference/context.h"

#include "analysis/inference/binding_pass.h"
#include "analysis/inference/definition_pass.h"

#include <QScopedValueRollback>

namespace KJSLint {

void KJSContext::runBindingPasses(const std::vector<const AstNode*>& roots, bool traced)
{
    clear();
    m_bindings.clear();
    m_askedTheHost = false;
    m_roots = roots;
    m_scopeNodes.assign(roots.size(), {});
    m_tracesOfPasses.start(roots.size(), traced);
    for (std::size_t unit = 0; unit < roots.size(); ++unit)
        runPass(static_cast<UnitId>(unit), Pass::Definition);
    for (std::size_t unit = 0; unit < roots.size(); ++unit)
        runPass(static_cast<UnitId>(unit), Pass::Binding);
}

bool KJSContext::rerunBindingPasses(std::size_t index, const AstNode* root)
{
    forgetAnswers();
    const auto unit = static_cast<UnitId>(index);
    if (m_askedTheHost || index >= m_roots.size() || !m_tracesOfPasses.isSeparable(unit))
        return false;

    m_tracesOfPasses.undo(unit);
    forget(unit);
    m_roots[index] = root;
    runPass(unit, Pass::Definition);
    runPass(unit, Pass::Binding);
    return !m_askedTheHost && m_tracesOfPasses.isSeparable(unit);
}

// A pass traces what it touches of the values of other units, and makes values for its own.
void KJSContext::runPass(UnitId unit, Pass pass)
{
    const QScopedValueRollback traced(m_traces, &m_tracesOfPasses);
    const Making making(*this, unit);
    m_tracesOfPasses.begin(unit, pass);
    if (pass == Pass::Definition)
        KJSDefinitionVisitor(*this).Visit(m_roots[unit]);
    else
        KJSBindingVisitor(*this).Visit(m_roots[unit]);
}

void KJSContext::forget(UnitId unit)
{
    for (const AstNode* const node : std::exchange(m_scopeNodes[unit], {}))
        m_bindings.erase(node);
    release(unit);
}

KJSScope* KJSContext::CreateScope(const AstNode& node, KJSScope* parent)
{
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
