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
    if (!primitive) {
        const Making shared(*this, kSharedUnit);
        primitive = Create<KJSCustomPrimitive>(name, typeId);
    }
    return primitive;
}

KJSPrimitive* KJSObjectMgr::BuiltinPrimitive(int typeFlag)
{
    KJSPrimitive*& primitive = m_primitives[typeFlag];
    if (!primitive) {
        const Making shared(*this, kSharedUnit);
        primitive = Create<KJSPrimitive>(typeFlag);
    }
    return primitive;
}

// A temporary is the pass's own even inside a value's lazy filling, so that no trace outlives it.
KJSPropertyObject* KJSObjectMgr::CreateTemporary(const QString& name, KJSObjectBase* value)
{
    const Making forThePass(*this, m_traces ? m_traces->current() : m_creator);
    return &m_temporaries.emplace_back(*this, name, value);
}

ObjectId KJSObjectMgr::AddObject(KJSObject* object)
{
    enterObject(m_nextId, object);
    madeBy(m_creator).ids.push_back(m_nextId);
    return m_nextId++;
}

void KJSObjectMgr::release(UnitId unit)
{
    Made& made = madeBy(unit);
    for (const ObjectId id : made.ids)
        m_objects.erase(id);
    made.ids.clear();
    made.values.clear();
}

void KJSObjectMgr::forgetAnswers()
{
    m_temporaries.clear();
    for (KJSObject* const object : m_lateFills) {
        if (object->unit() != kAnswerUnit)
            object->unfill();
    }
    m_lateFills.clear();
    release(kAnswerUnit);
}

void KJSObjectMgr::clear()
{
    m_nextId = m_firstId;
    m_globalScope = nullptr;
    m_made.clear();
    m_lateFills.clear();
    m_temporaries.clear();
    m_objects.clear();
    m_customs.clear();
    m_primitives.clear();
    m_copies.clear();
}

} // namespace KJSLint
