#pragma once

#include "analysis/inference/traces.h"
#include "analysis/inference/values.h"

#include <QScopedValueRollback>

#include <deque>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>

namespace KJSLint {

// Owns values, numbers their prototypes, and answers what they ask. Managers form a chain: the global
// environment, the host's environment, and one context for each project. Each copies what it needs from the
// one before it, so nothing that a project's code does reaches the shared ones.
class KJSObjectMgr
{
public:
    virtual ~KJSObjectMgr() = default;

    // Adds the constants of one of the host's enumerations; false for any other type.
    virtual bool QueryTypeInfo(ObjectId typeId, CompletionList& out) = 0;
    // Null for BuiltinId::None.
    virtual KJSObject* GetObject(ObjectId id) = 0;
    virtual KJSCustomPrimitive* GetCustomPrimitive(const QString& name, ObjectId typeId) = 0;
    virtual KJSScope* GetGlobalScope() = 0;
    // Gives a dynamic object its members.
    virtual void ExtendObject(KJSObject& object, const QString& globalName, DynamicMode mode) = 0;
    // What a call of a KJSDynamicReturnFunction returns besides its declared result.
    virtual KJSObjectBase* ResolveCall(const QString& functionName, std::vector<KJSVariant>& args) = 0;

    template <class Value, class... Arguments>
    Value* Create(Arguments&&... arguments)
    {
        const ValueKey key = takeKey();
        Value* value = nullptr;
        if (KJSObjectBase* const old = reclaim(key, typeid(Value))) {
            // Of the same class in the same place: whoever held the old value holds this one.
            Value* const place = static_cast<Value*>(old);
            std::destroy_at(place);
            value = std::construct_at(place, *this, std::forward<Arguments>(arguments)...);
            madeBy(m_creator).values.emplace_back(value);
        } else {
            value = static_cast<Value*>(
                madeBy(m_creator)
                    .values
                    .emplace_back(std::make_unique<Value>(*this, std::forward<Arguments>(arguments)...))
                    .get());
        }
        value->m_key = key;
        return value;
    }

    // Inside its scope, the next value made has this key: for a part of a value that is made on first use,
    // whoever asks first, such as a function's prototype.
    class Keyed : QScopedValueRollback<ValueKey>
    {
    public:
        Keyed(KJSObjectMgr& mgr, ValueKey key) : QScopedValueRollback(mgr.m_givenKey, key) {}
    };

    // The unit for which values are made now. A value that is made on first use for another, such as a
    // function's prototype, belongs to the other's unit.
    UnitId creator() const { return m_creator; }
    class Making : QScopedValueRollback<UnitId>
    {
    public:
        Making(KJSObjectMgr& mgr, UnitId unit) : QScopedValueRollback(mgr.m_creator, unit) {}
    };

    // Inside its scope nothing is traced: what is made there is made alike whenever it is made.
    class Untraced : QScopedValueRollback<KJSTraces*>
    {
    public:
        explicit Untraced(KJSObjectMgr& mgr) : QScopedValueRollback(mgr.m_traces, nullptr) {}
    };

    // Notes that the passes read or changed an aspect of a value. True when they are tracing and the value
    // is not their own, and so a change must be journaled.
    bool touch(const KJSObjectBase& value, Aspect aspect, Access access, const QString* name = nullptr)
    {
        if (!m_traces || !m_traces->traced() || value.unit() == m_traces->current())
            return false;
        m_traces->record(value, value.unit(), aspect, access, name);
        return true;
    }
    KJSTraces* traces() const { return m_traces; }
    // The passes change a value in a way that cannot be undone. That spoils their rerun alone, unless the
    // value is their own.
    void changeForGood(const KJSObjectBase& value)
    {
        if (m_traces && value.unit() != m_traces->current())
            m_traces->spoil();
    }
    // An object that took its members from another of this manager while no pass ran. Before the next
    // analysis it gives them back, as if it had never been asked.
    void noteLateFill(KJSObject& object) { m_lateFills.push_back(&object); }
    KJSObject* CreateObject(const QString& name, ObjectId protoId)
    {
        return Create<KJSObject>(name, protoId);
    }
    // `body` may be null.
    KJSFunction* CreateFunction(const QString& name, KJSScope* body);
    // One for each type.
    KJSCustomPrimitive* CreateCustomPrimitive(const QString& name, ObjectId typeId);
    KJSPrimitive* BuiltinPrimitive(int typeFlag);

    // A property that is only the answer to a lookup. No value keeps one.
    KJSPropertyObject* CreateTemporary(const QString& name, KJSObjectBase* value);
    void ReleaseTemporaries() { m_temporaries.clear(); }

    // Numbers an object, so that it can be a prototype.
    ObjectId AddObject(KJSObject* object);
    // The place for this manager's one copy of another's object.
    KJSObject*& copyOf(const KJSObject& original) { return m_copies[&original]; }

protected:
    // The values that a pass makes for its own unit while it visits one statement are keyed by the
    // statement's key and their order; the others get no key.
    void keyValues(UnitId unit, ValueKey statement)
    {
        m_keyUnit = unit;
        m_keyBase = statement;
        m_ordinal = 0;
    }
    // Keeps what the unit made for its passes to make again: a value made under the key of an old one of the
    // same class takes its place, and a prototype its number.
    void recycle(UnitId unit);
    // Remakes the parts that the remade values had made on first use, and hands over the old values that
    // were not made again. Nothing else may hold them.
    std::vector<std::unique_ptr<KJSObjectBase>> endRecycling();

    // Outside passes, values are made for `unit`.
    explicit KJSObjectMgr(ObjectId firstId, UnitId unit = kSharedUnit)
        : m_firstId(firstId), m_nextId(firstId), m_creator(unit)
    {}

    KJSObject* findObject(ObjectId id) const
    {
        const auto found = m_objects.find(id);
        return found == m_objects.end() ? nullptr : found->second;
    }
    KJSObject* enterObject(ObjectId id, KJSObject* object) { return m_objects[id] = object; }
    // Ends every value.
    void clear();
    // Ends the values that the unit made, and forgets their numbers.
    void release(UnitId unit);
    // Undoes the fills of late requests, and ends the values that they made.
    void forgetAnswers();

    KJSScope* m_globalScope = nullptr;
    KJSTraces* m_traces = nullptr; // while passes are traced

private:
    struct Made
    {
        std::vector<std::unique_ptr<KJSObjectBase>> values;
        std::vector<std::pair<ObjectId, ValueKey>> ids;
    };
    struct Recycled
    {
        explicit Recycled(UnitId of) : unit(of) {}

        UnitId unit;
        std::unordered_map<ValueKey, std::unique_ptr<KJSObjectBase>> values;
        std::unordered_map<ValueKey, ObjectId> ids;
        std::vector<std::unique_ptr<KJSObjectBase>> unkeyed;
    };

    ValueKey takeKey()
    {
        if (m_givenKey)
            return std::exchange(m_givenKey, 0);
        return m_keyBase && m_creator == m_keyUnit ? mixKey(m_keyBase, ++m_ordinal) : 0;
    }
    // The old value of that key and class, or null.
    KJSObjectBase* reclaim(ValueKey key, const std::type_info& type);
    ObjectId reclaimId(ValueKey key);

public:
    // Whether an old value of the key waits to be made again.
    bool awaitsRemaking(ValueKey key) const
    {
        return m_recycled && m_creator == m_recycled->unit && m_recycled->values.contains(key);
    }

private:
    Made& madeBy(UnitId unit)
    {
        const auto index = static_cast<std::size_t>(unit - kAnswerUnit);
        if (index >= m_made.size())
            m_made.resize(index + 1);
        return m_made[index];
    }

    const ObjectId m_firstId;
    ObjectId m_nextId;
    UnitId m_creator;
    UnitId m_keyUnit = kSharedUnit;
    ValueKey m_keyBase = 0;
    ValueKey m_ordinal = 0;
    ValueKey m_givenKey = 0;
    std::optional<Recycled> m_recycled;
    std::vector<Made> m_made; // by unit, from kAnswerUnit on
    std::vector<KJSObject*> m_lateFills;
    std::deque<KJSPropertyObject> m_temporaries;
    // Emptied for each analysis but kept at its size: in a large project, freeing and growing the table on
    // every keystroke made the allocator gather all the small blocks freed before, again and again.
    std::unordered_map<ObjectId, KJSObject*> m_objects;
    QHash<ObjectId, KJSCustomPrimitive*> m_customs;
    QHash<int, KJSPrimitive*> m_primitives;
    std::unordered_map<const KJSObject*, KJSObject*> m_copies;
};

// A manager that is shared between projects, and so knows no live objects.
class KJSEnvironmentBase : public KJSObjectMgr
{
public:
    KJSEnvironmentBase() : KJSObjectMgr(BuiltinId::FirstFree) {}

    void ExtendObject(KJSObject&, const QString&, DynamicMode) override {}
    KJSObjectBase* ResolveCall(const QString&, std::vector<KJSVariant>&) override { return nullptr; }
};

} // namespace KJSLint
