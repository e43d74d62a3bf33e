/*
 * Makes, keeps and ends values, each filed under the unit it was made for. A unit is made again in
 * three steps: recycle() sets its old values aside by key, Create() and AddObject() then take back
 * addresses and prototype numbers through reclaim() and reclaimId(), and endRecycling() returns
 * what was not made again. m_objects, m_customs and m_primitives hold bare pointers into the
 * units' lists, so they must not outlive what they point to.
 */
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
    // The first name given for a type stays: a later call with the same typeId and another name
    // gets the same primitive. It is made for kSharedUnit because m_customs keeps the pointer when
    // release() ends another unit's values.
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

// An object of the unit for which values are made now gets a number after its key.
ObjectId KJSObjectMgr::AddObject(KJSObject* object)
{
    // For an object with key K the number's key is mixKey(K, 3), whatever was made before it;
    // parts 1 and 2 are a function's instance and prototype. With key 0 the number is a fresh one.
    constexpr ValueKey kNumberPart = 3;
    const ValueKey key =
        object->unit() == m_creator && object->key() ? mixKey(object->key(), kNumberPart) : takeKey();
    ObjectId id = reclaimId(key);
    if (id == BuiltinId::None)
        id = m_nextId++;
    enterObject(id, object);
    madeBy(m_creator).ids.emplace_back(id, key);
    return id;
}

void KJSObjectMgr::release(UnitId unit)
{
    Made& made = madeBy(unit);
    for (const auto& [id, key] : made.ids)
        m_objects.erase(id);
    made.ids.clear();
    made.values.clear();
}

void KJSObjectMgr::recycle(UnitId unit)
{
    Recycled& recycled = m_recycled.emplace(unit);
    Made& made = madeBy(unit);
    for (const auto& [id, key] : made.ids) {
        m_objects.erase(id);
        if (key)
            recycled.ids.try_emplace(key, id);
    }
    for (std::unique_ptr<KJSObjectBase>& value : made.values) {
        if (const ValueKey key = value->key()) {
            // Of two old values with one key, the first can be reclaimed; the second joins the
            // unkeyed ones.
            if (auto [found, isNew] = recycled.values.try_emplace(key); isNew) {
                found->second = std::move(value);
                continue;
            }
        }
        recycled.unkeyed.push_back(std::move(value));
    }
    made.ids.clear();
    made.values.clear();
}

KJSObjectBase* KJSObjectMgr::reclaim(ValueKey key, const std::type_info& type)
{
    if (!key || !m_recycled || m_creator != m_recycled->unit)
        return nullptr;
    const auto found = m_recycled->values.find(key);
    if (found == m_recycled->values.end())
        return nullptr;
    if (const KJSObjectBase& candidate = *found->second; typeid(candidate) != type)
        return nullptr;
    // Ownership leaves the table here: Create() builds the new value at this address and files it
    // again.
    KJSObjectBase* const old = found->second.release();
    m_recycled->values.erase(found);
    return old;
}

ObjectId KJSObjectMgr::reclaimId(ValueKey key)
{
    if (!key || !m_recycled || m_creator != m_recycled->unit)
        return BuiltinId::None;
    const auto found = m_recycled->ids.find(key);
    if (found == m_recycled->ids.end())
        return BuiltinId::None;
    const ObjectId id = found->second;
    m_recycled->ids.erase(found);
    return id;
}

std::vector<std::unique_ptr<KJSObjectBase>> KJSObjectMgr::endRecycling()
{
    // awaitsRemaking() and reclaim() find old values only while the creator is the recycled unit.
    const Making forTheUnit(*this, m_recycled->unit);
    // By number: remaking a part adds to the list.
    const std::size_t remade = madeBy(m_recycled->unit).values.size();
    for (std::size_t index = 0; index < remade; ++index)
        madeBy(m_recycled->unit).values[index]->remakeLazyParts();

    std::vector<std::unique_ptr<KJSObjectBase>> gone = std::move(m_recycled->unkeyed);
    for (auto& [key, value] : m_recycled->values) {
        if (value)
            gone.push_back(std::move(value));
    }
    m_recycled.reset();
    return gone;
}

void KJSObjectMgr::forgetAnswers()
{
    // The fills are undone before release() ends the values that they may point to. Objects of
    // kAnswerUnit need no undoing, as they end there too.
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
    m_recycled.reset();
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
