#include "analysis/inference/object_manager.h"

namespace KJSLint {

KJSFunction* KJSObjectMgr::CreateFunction(const QString& name, KJSScope* body)
{
    auto* const function = Create<KJSFunction>(name);
    if (body)
        body->setOwnerFunction(function);
    return function;
}

KJSCustomPrimitive* KJSObjectMgr::CreateCustomPrimitive(const QString& name, ObjectId typeId)
{
    KJSCustomPrimitive*& primitive = m_customs[typeId];
    if (!primitive)
        primitive = Create<KJSCustomPrimitive>(name, typeId);
    return primitive;
}

KJSPrimitive* KJSObjectMgr::BuiltinPrimitive(int typeFlag)
{
    KJSPrimitive*& primitive = m_primitives[typeFlag];
    if (!primitive)
        primitive = Create<KJSPrimitive>(typeFlag);
    return primitive;
}

KJSPropertyObject* KJSObjectMgr::CreateTemporary(const QString& name, KJSObjectBase* value)
{
    return &m_temporaries.emplace_back(*this, name, value);
}

ObjectId KJSObjectMgr::AddObject(KJSObject* object)
{
    enterObject(m_nextId, object);
    return m_nextId++;
}

void KJSObjectMgr::clear()
{
    m_nextId = m_firstId;
    m_globalScope = nullptr;
    m_owned.clear();
    m_temporaries.clear();
    m_objects.clear();
    m_customs.clear();
    m_primitives.clear();
    m_copies.clear();
}

} // namespace KJSLint
