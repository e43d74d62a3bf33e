#pragma once

// Abstract values: what a name, a member or a call may hold. A value belongs to the manager that made it and
// refers only to values of that manager, so values may form any cycle and all go at once. Null is no value.

#include "analysis/inference/traces.h"

#include <zodar/code_analyzer.h>
#include <zodar/script_value.h>

#include <QVarLengthArray>

#include <vector>

namespace KJSLint {

class KJSFunction;
class KJSObjectMgr;
class KJSPropertyObject;

// The number under which a manager knows a prototype.
using ObjectId = std::uint32_t;

namespace BuiltinId {
enum : ObjectId { None = 0, Object, Array, Function, RegExp, String, Number, Boolean, Symbol, FirstFree };
} // namespace BuiltinId

enum class Assign { Add, Replace };

class KJSObjectBase
{
public:
    // The value belongs to the unit for which the manager makes values now.
    KJSObjectBase(KJSObjectMgr& mgr, ObjectId protoId);
    KJSObjectBase(const KJSObjectBase&) = delete;
    virtual ~KJSObjectBase() = default;

    // Adds the reachable names that begin with the prefix, in any letter case.
    virtual void CollectMembers(const QString& prefix, CompletionList& out);
    virtual KJSPropertyObject* GetMember(const QString& name);
    virtual int TypeFlags() = 0;
    // The same value in another manager.
    virtual KJSObjectBase* Resolve(KJSObjectMgr& target) = 0;
    virtual QString TypeText(int depth) = 0;
    // Defines or assigns a member, and answers it. A value that takes no members answers null.
    virtual KJSPropertyObject* SetMember(const QString&, KJSObjectBase*, Assign = Assign::Add, bool = false)
    {
        return nullptr;
    }
    KJSObjectBase* GetPrototype() const;

    ObjectId protoId() const { return m_protoId; }
    // Only for a value of the passes that set it, which is all that ever needs it.
    void setProtoId(ObjectId id);
    // Whose passes made it.
    std::int32_t unit() const { return m_unit; }
    ValueKey key() const { return m_key; }
    // Spares the busiest test of a value's class a dynamic_cast.
    virtual KJSPropertyObject* asProperty() { return nullptr; }

    // What passes can have learnt of an aspect of the value, as one number, found without touching it: what
    // they read of it through a trace, and what they read without one, such as its name and prototype.
    virtual std::size_t stateDigest(Aspect aspect, const QString* name) const;
    // After its unit's passes ran again and made it anew in its place: makes again what was made of it on
    // first use before, since others may hold that.
    virtual void remakeLazyParts() {}

    // The parts of the state that are read without a trace.
    virtual std::size_t headerDigest() const;

protected:
    KJSObjectMgr& mgr() const { return m_mgr; }

private:
    friend class KJSObjectMgr; // gives the key
    // These two leave the prototype out.
    virtual KJSPropertyObject* findOwnMember(const QString&) { return nullptr; }
    virtual void collectOwnMembers(const QString&, CompletionList&) {}

    template <class Visit>
    void walkPrototypes(Visit visit);

    ObjectId m_protoId;
    std::int32_t m_unit;
    ValueKey m_key = 0;
    KJSObjectMgr& m_mgr;
};

class KJSPrimitive : public KJSObjectBase
{
public:
    KJSPrimitive(KJSObjectMgr& mgr, int typeFlag);

    int TypeFlags() override { return m_typeFlag; }
    KJSObjectBase* Resolve(KJSObjectMgr& target) override;
    QString TypeText(int depth) override;

private:
    int m_typeFlag;
};

// A value of one of the host's enumerations. It behaves as a number.
class KJSCustomPrimitive final : public KJSPrimitive
{
public:
    KJSCustomPrimitive(KJSObjectMgr& mgr, QString name, ObjectId typeId)
        : KJSPrimitive(mgr, TypeFlag::Number), m_name(std::move(name)), m_typeId(typeId)
    {}

    KJSObjectBase* Resolve(KJSObjectMgr& target) override;
    QString TypeText(int) override { return m_name; }

    const QString& name() const { return m_name; }
    ObjectId typeId() const { return m_typeId; }

private:
    QString m_name;
    ObjectId m_typeId;
};

// A name, a member or a result: it stands for any one of its alternatives, none of which is a property.
class KJSPropertyObject final : public KJSObjectBase
{
public:
    using Alternatives = QVarLengthArray<KJSObjectBase*, 2>;

    KJSPropertyObject(KJSObjectMgr& mgr, QString name, KJSObjectBase* value = nullptr, bool fixed = false);

    void CollectMembers(const QString& prefix, CompletionList& out) override;
    KJSPropertyObject* GetMember(const QString& name) override;
    int TypeFlags() override;
    KJSPropertyObject* Resolve(KJSObjectMgr& target) override;
    QString TypeText(int depth) override;
    KJSPropertyObject* SetMember(const QString& name, KJSObjectBase* value, Assign how = Assign::Add,
                                 bool fixed = false) override;
    KJSPropertyObject* asProperty() override { return this; }
    std::size_t stateDigest(Aspect aspect, const QString* name) const override;

    // A property adds all of its own. Each is held once, the latest last.
    void AddAlternative(KJSObjectBase* value, Assign how = Assign::Add);
    // "name : type", with "?" for no type.
    QString describe(int depth);

    const QString& name() const { return m_name; }
    const Alternatives& alternatives() const;
    // A read-only member of the host: it takes no further alternative.
    bool isFixed() const { return m_fixed; }

private:
    std::size_t headerDigest() const override;
    void append(KJSObjectBase* value);

    QString m_name;
    Alternatives m_alternatives;
    bool m_fixed = false;
};

// A copy of an object takes the members of its origin when they are first needed. That is why copying never
// recurses, and why a run pays only for the built-in and host objects that the code mentions.
class KJSObject : public KJSObjectBase
{
public:
    using Members = QHash<QString, KJSPropertyObject*>;

    KJSObject(KJSObjectMgr& mgr, QString name, ObjectId protoId, KJSObject* origin = nullptr)
        : KJSObjectBase(mgr, protoId), m_name(std::move(name)), m_origin(origin)
    {}

    int TypeFlags() override { return TypeFlag::Object; }
    KJSObject* Resolve(KJSObjectMgr& target) final;
    QString TypeText(int) override { return m_name; }
    KJSPropertyObject* SetMember(const QString& name, KJSObjectBase* value, Assign how = Assign::Add,
                                 bool fixed = false) final;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const Members& members();
    // As if the members had never been asked for.
    void unfill();
    std::size_t stateDigest(Aspect aspect, const QString* name) const override;

protected:
    std::size_t headerDigest() const override;
    // Makes the members complete. It runs once, before they are first used.
    virtual void fill();
    void ensureFilled();
    KJSObject* origin() const { return m_origin; }
    KJSPropertyObject* findOwnMember(const QString& name) override;
    void collectOwnMembers(const QString& prefix, CompletionList& out) override;

private:
    virtual KJSObject* copyInto(KJSObjectMgr& target);

    QString m_name;
    Members m_members;
    KJSObject* m_origin;
    bool m_filled = false;
};

// What a host method with named results returns.
class KJSFunctionReturnedObject final : public KJSObject
{
public:
    using KJSObject::KJSObject;

    QString TypeText(int depth) override;

private:
    KJSObject* copyInto(KJSObjectMgr& target) override;
};

// How the members of a host object are found that has more of them than its type.
enum class DynamicMode { Container = 1, Extension = 3 };

class KJSDynamicObject final : public KJSObject
{
public:
    KJSDynamicObject(KJSObjectMgr& mgr, QString name, ObjectId protoId, QString globalName, DynamicMode mode)
        : KJSObject(mgr, std::move(name), protoId), m_globalName(std::move(globalName)), m_mode(mode)
    {}

private:
    void fill() override;
    KJSObject* copyInto(KJSObjectMgr& target) override;

    QString m_globalName;
    DynamicMode m_mode;
};

class KJSScope final : public KJSObject
{
public:
    KJSScope(KJSObjectMgr& mgr, KJSScope* parent, KJSScope* origin = nullptr)
        : KJSObject(mgr, {}, BuiltinId::Object, origin), m_parent(parent)
    {}

    void CollectMembers(const QString& prefix, CompletionList& out) override;
    KJSPropertyObject* GetMember(const QString& name) override;

    KJSScope* parent() const { return m_parent; }
    // The function whose body this is, or null.
    KJSFunction* ownerFunction() const { return m_ownerFunction; }
    void setOwnerFunction(KJSFunction* function) { m_ownerFunction = function; }
    // Not those that it took from its origin.
    QSet<QString> declaredNames();

private:
    KJSObject* copyInto(KJSObjectMgr& target) override;
    std::size_t headerDigest() const override;

    KJSScope* m_parent;
    KJSFunction* m_ownerFunction = nullptr;
};

class KJSFunction : public KJSObject
{
public:
    static constexpr int kNoArgument = -1;

    KJSFunction(KJSObjectMgr& mgr, QString name, KJSFunction* origin = nullptr);

    int TypeFlags() override { return TypeFlag::Function; }
    QString TypeText(int depth) override { return "fn" + SignatureText(kNoArgument, depth); }

    // `args` are the texts of the call's constant arguments; null will do unless dependsOnArguments().
    virtual KJSPropertyObject* CallResult(std::vector<KJSVariant>*) { return &ret(); }
    virtual bool dependsOnArguments() const { return false; }
    // Rich text: optional parameters in italics, the active one in bold, a rest parameter after "...".
    QString SignatureText(int activeIndex, int depth);

    // Its instance and prototype take the name, so it comes before them.
    void setName(const QString& name);
    // Of the function's own prototype object, which is made on first use; so is the instance.
    ObjectId PrototypeId();
    void setPrototypeId(ObjectId id) { m_ownProtoId = id; }
    // What "this" is inside the function.
    KJSObject* GetInstance();
    // Only for a function of the passes that set it.
    void setInstance(KJSObject* instance);

    void addParameter(KJSPropertyObject* parameter, bool isOptional, bool isRest = false);
    // Null when there is none.
    KJSPropertyObject* parameterAt(int index);
    // The values that a call returns.
    KJSPropertyObject& ret();

private:
    struct Parameter
    {
        KJSPropertyObject* property;
        bool isOptional;
        bool isRest; // shown after "..."
    };

    void fill() override;
    KJSObject* copyInto(KJSObjectMgr& target) override;
    KJSPropertyObject* findOwnMember(const QString& name) override;
    void collectOwnMembers(const QString& prefix, CompletionList& out) override;
    std::size_t headerDigest() const override;
    void remakeLazyParts() override;

    KJSObject* m_instance = nullptr;
    ObjectId m_ownProtoId;
    std::vector<Parameter> m_params;
    KJSPropertyObject m_ret;
};

// A function such as CreateObject, whose arguments choose the type of its result.
class KJSDynamicReturnFunction final : public KJSFunction
{
public:
    using KJSFunction::KJSFunction;

    KJSPropertyObject* CallResult(std::vector<KJSVariant>* args) override;
    bool dependsOnArguments() const override { return true; }

private:
    KJSObject* copyInto(KJSObjectMgr& target) override;

    QHash<QString, KJSPropertyObject*> m_callCache;
};

// The value if it is of the class; of a property, the last alternative that is.
template <class Value>
Value* valueAs(KJSObjectBase* value)
{
    const KJSPropertyObject* const property = value ? value->asProperty() : nullptr;
    if (!property)
        return dynamic_cast<Value*>(value);
    for (int index = property->alternatives().size(); index-- > 0;) {
        if (auto* const found = dynamic_cast<Value*>(property->alternatives()[index]))
            return found;
    }
    return nullptr;
}

inline constexpr auto asCustomPrimitive = valueAs<KJSCustomPrimitive>;
inline constexpr auto asFunction = valueAs<KJSFunction>;
inline constexpr auto asObject = valueAs<KJSObject>;

// A plain object with the same name, prototype and members. In the object's own manager the two share them.
KJSObject* instantiateObject(KJSObject& object, KJSObjectMgr& target);
KJSScope* instantiateScope(KJSScope& scope, KJSObjectMgr& target);
// The value of a "new" expression; null without a function.
KJSObject* instantiateNew(KJSFunction* function, KJSObjectMgr& target);
void copyMemberTable(KJSObjectBase& target, KJSObject* source, Assign how);

inline constexpr QStringView kProtoName = u"__proto__";
inline constexpr QStringView kPrototypeName = u"prototype";

inline bool matchesPrefix(QStringView name, QStringView prefix)
{
    return name.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace KJSLint
