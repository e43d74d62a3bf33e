#pragma once

#include "analysis/inference/values.h"

#include <deque>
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
        return static_cast<Value*>(
            m_owned.emplace_back(std::make_unique<Value>(*this, std::forward<Arguments>(arguments)...))
                .get());
    }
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
    explicit KJSObjectMgr(ObjectId firstId) : m_firstId(firstId), m_nextId(firstId) {}

    KJSObject* findObject(ObjectId id) const
    {
        const auto found = m_objects.find(id);
        return found == m_objects.end() ? nullptr : found->second;
    }
    KJSObject* enterObject(ObjectId id, KJSObject* object) { return m_objects[id] = object; }
    // Ends every value.
    void clear();

    KJSScope* m_globalScope = nullptr;

private:
    const ObjectId m_firstId;
    ObjectId m_nextId;
    std::vector<std::unique_ptr<KJSObjectBase>> m_owned;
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
