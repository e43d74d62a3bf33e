#include "analysis/inference/context.h"

#include "analysis/inference/binding_pass.h"
#include "analysis/inference/definition_pass.h"

namespace KJSLint {

void KJSContext::runBindingPasses(const std::vector<const AstNode*>& roots)
{
    clear();
    m_bindings.clear();
    for (const AstNode* const root : roots)
        KJSDefinitionVisitor(*this).Visit(root);
    for (const AstNode* const root : roots)
        KJSBindingVisitor(*this).Visit(root);
}

KJSScope* KJSContext::CreateScope(const AstNode& node, KJSScope* parent)
{
    return m_bindings[&node] = Create<KJSScope>(parent);
}

KJSObject* KJSContext::GetObject(ObjectId id)
{
    if (id == BuiltinId::None)
        return nullptr;
    if (KJSObject* const known = findObject(id))
        return known;
    KJSObject* const shared = m_next.GetObject(id);
    return shared ? enterObject(id, instantiateObject(*shared, *this)) : nullptr;
}

KJSCustomPrimitive* KJSContext::GetCustomPrimitive(const QString& name, ObjectId typeId)
{
    const KJSCustomPrimitive* const shared = m_next.GetCustomPrimitive(name, typeId);
    return shared ? CreateCustomPrimitive(shared->name(), shared->typeId()) : nullptr;
}

KJSScope* KJSContext::GetGlobalScope()
{
    if (!m_globalScope) {
        m_globalScope = instantiateScope(*m_next.GetGlobalScope(), *this);
        if (m_extender)
            m_extender->ExtendScope(*m_globalScope);
    }
    return m_globalScope;
}

void KJSContext::ExtendObject(KJSObject& object, const QString& globalName, DynamicMode mode)
{
    if (m_extender)
        m_extender->ResolveHostMembers(object, globalName, mode);
}

KJSObjectBase* KJSContext::ResolveCall(const QString& functionName, std::vector<KJSVariant>& args)
{
    return m_extender ? m_extender->ResolveCall(functionName, args) : nullptr;
}

} // namespace KJSLint
