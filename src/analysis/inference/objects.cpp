// The values that have members of their own: objects, scopes and functions.

#include "analysis/inference/object_manager.h"

namespace KJSLint {
namespace {

// Type texts inside type texts stop here, which also ends their cycles.
constexpr int kMaxSignatureDepth = 2;

} // namespace

// The flag is set before fill() runs, so a request that comes back to this object during the fill
// sees the members gathered so far instead of filling again without end.
void KJSObject::ensureFilled()
{
    if (!std::exchange(m_filled, true))
        fill();
}

// A copy of another manager's object is the same whenever it is made. One of this manager's takes the members
// that its origin has at that moment, which is why the moment is traced.
void KJSObject::fill()
{
    if (!m_origin)
        return;
    // The table is taken over with the other manager's properties in it, and the loop then swaps
    // each one for this manager's own. The copies are made for this object's unit, whoever asked
    // first.
    if (&m_origin->mgr() != &mgr()) {
        const KJSObjectMgr::Making forOwner(mgr(), unit());
        const KJSObjectMgr::Untraced untraced(mgr());
        m_members = m_origin->members();
        for (KJSPropertyObject*& member : m_members)
            member = member->Resolve(mgr());
        return;
    }
    // Whatever another unit's passes add to it later would go with an undone fill.
    if (mgr().traces())
        mgr().changeForGood(*this);
    else
        mgr().noteLateFill(*this);
    // Only the table is copied, not the properties: both objects now point to the same ones. A
    // name added later stays with one object, but an alternative added to a shared property shows
    // in both.
    m_members = m_origin->members();
}

// Members added since the fill go too. The next request fills the object again from its origin.
void KJSObject::unfill()
{
    m_members.clear();
    m_filled = false;
}

// Addresses can stand for identity here because Create() puts a remade value where the old one
// was, so a rerun that makes the same things gives the same digest.
std::size_t KJSObject::headerDigest() const
{
    const std::size_t digest = mixKey(KJSObjectBase::headerDigest(), textKey(m_name));
    return mixKey(mixKey(digest, reinterpret_cast<std::uintptr_t>(m_origin)), m_filled);
}

std::size_t KJSObject::stateDigest(Aspect aspect, const QString* name) const
{
    const auto ofMember = [](const KJSPropertyObject* member) {
        return member ? mixKey(reinterpret_cast<std::uintptr_t>(member),
                               member->stateDigest(Aspect::Name, nullptr))
                      : 0;
    };
    std::size_t digest = headerDigest();
    if (aspect == Aspect::Name && name) {
        digest = mixKey(digest, ofMember(m_members.value(*name)));
    } else if (aspect == Aspect::Members) {
        // In any order: the table's order follows its history.
        std::size_t all = 0;
        // A sum does not depend on order: adding a and then b gives the same total as b and then
        // a. An absent member counts as 0 under Aspect::Name, so that its absence is part of the
        // state as well.
        for (auto member = m_members.begin(); member != m_members.end(); ++member)
            all += mixKey(textKey(member.key()), ofMember(member.value()));
        digest = mixKey(mixKey(digest, all), m_members.size());
    }
    return digest;
}

// The reference is to the live table, so nothing may be added to this object while a caller walks
// it.
const KJSObject::Members& KJSObject::members()
{
    ensureFilled();
    mgr().touch(*this, Aspect::Members, Read);
    return m_members;
}

// A miss is traced like a hit, because a member that another unit adds under this name would
// change the answer.
KJSPropertyObject* KJSObject::findOwnMember(const QString& name)
{
    ensureFilled();
    mgr().touch(*this, Aspect::Name, Read, &name);
    return m_members.value(name);
}

void KJSObject::collectOwnMembers(const QString& prefix, CompletionList& out)
{
    for (KJSPropertyObject* const member : members()) {
        if (matchesPrefix(member->name(), prefix))
            out[member->name()] = member->TypeFlags();
    }
}

// Adds a member, or widens the one that has the name. In the second case `fixed` has no effect,
// and the property returned is the old one.
KJSPropertyObject* KJSObject::SetMember(const QString& name, KJSObjectBase* value, Assign how, bool fixed)
{
    // A placeholder, or a key that is no name.
    if (name.isEmpty())
        return nullptr;

    ensureFilled();
    if (KJSPropertyObject* const member = m_members.value(name)) {
        mgr().touch(*this, Aspect::Name, Read, &name);
        member->AddAlternative(value, how);
        return member;
    }
    // Adding writes two aspects. Two units that add a and b to one object both write Members,
    // which is no conflict as neither reads it; two that add the same name meet under
    // Aspect::Name. The journal entry takes the name out again when the unit's passes are undone.
    if (mgr().touch(*this, Aspect::Name, Write, &name)) {
        mgr().touch(*this, Aspect::Members, Write);
        mgr().traces()->journal([this, name] { m_members.remove(name); });
    }
    return m_members[name] = mgr().Create<KJSPropertyObject>(name, value, fixed);
}

// Gives the target's one copy of this object. The copy takes its members only when first asked,
// and by then copyOf() already knows it, so objects that refer to each other in a circle end at
// the known copy. It belongs to kSharedUnit because the table of copies outlasts the other units'
// values.
KJSObject* KJSObject::Resolve(KJSObjectMgr& target)
{
    if (&target == &mgr())
        return this;
    KJSObject*& copy = target.copyOf(*this);
    if (!copy) {
        const KJSObjectMgr::Making shared(target, kSharedUnit);
        copy = copyInto(target);
    }
    return copy;
}

KJSObject* KJSObject::copyInto(KJSObjectMgr& target)
{
    return instantiateObject(*this, target);
}

QString KJSFunctionReturnedObject::TypeText(int depth)
{
    // With a limit of 2, depth 3 still spells the members out and depth 4 gives the bare name.
    if (depth > kMaxSignatureDepth + 1)
        return name();

    QStringList texts;
    for (KJSPropertyObject* const member : members())
        texts += member->name() + " : " + member->TypeText(depth);
    // Sorted, since the table's own order may differ from one run to the next.
    texts.sort();
    return "{ " + texts.join(", ") + " }";
}

KJSObject* KJSFunctionReturnedObject::copyInto(KJSObjectMgr& target)
{
    return target.Create<KJSFunctionReturnedObject>(name(), protoId(), this);
}

// What ExtendObject() makes is filed under this object's unit, even if another unit's pass asked
// first.
void KJSDynamicObject::fill()
{
    const KJSObjectMgr::Making forOwner(mgr(), unit());
    mgr().ExtendObject(*this, m_globalName, m_mode);
}

// No origin is handed on: the copy asks its own manager's ExtendObject(), so a project can answer
// where a shared environment adds nothing.
KJSObject* KJSDynamicObject::copyInto(KJSObjectMgr& target)
{
    return target.Create<KJSDynamicObject>(name(), protoId(), m_globalName, m_mode);
}

void KJSScope::CollectMembers(const QString& prefix, CompletionList& out)
{
    collectOwnMembers(prefix, out);
    if (KJSObjectBase* const outer = m_parent ? m_parent : GetPrototype())
        outer->CollectMembers(prefix, out);
}

// The nearest scope that has the name wins. Only the outermost scope goes on to KJSObject's
// lookup; the inner ones are asked for their own members alone.
KJSPropertyObject* KJSScope::GetMember(const QString& name)
{
    KJSScope* scope = this;
    for (; scope->m_parent; scope = scope->m_parent) {
        if (KJSPropertyObject* const member = scope->findOwnMember(name))
            return member;
    }
    return scope->KJSObject::GetMember(name);
}

// Names that the origin has are left out, even if they were declared again here; without an origin
// all members count.
QSet<QString> KJSScope::declaredNames()
{
    QSet<QString> names;
    for (const KJSPropertyObject* const member : members()) {
        if (!origin() || !origin()->members().contains(member->name()))
            names.insert(member->name());
    }
    return names;
}

KJSObject* KJSScope::copyInto(KJSObjectMgr& target)
{
    return instantiateScope(*this, target);
}

std::size_t KJSScope::headerDigest() const
{
    const std::size_t digest = mixKey(KJSObject::headerDigest(), reinterpret_cast<std::uintptr_t>(m_parent));
    return mixKey(digest, reinterpret_cast<std::uintptr_t>(m_ownerFunction));
}

// A copy shares the prototype number that its origin has by now. If the origin has none yet, the
// copy makes its own on demand.
KJSFunction::KJSFunction(KJSObjectMgr& mgr, QString name, KJSFunction* origin)
    : KJSObject(mgr, std::move(name), BuiltinId::Function, origin),
      m_ownProtoId(origin ? origin->m_ownProtoId : BuiltinId::None), m_ret(mgr, QStringLiteral("ret"))
{}

void KJSFunction::fill()
{
    // This must come first: it asks the origin for its members, which fills the origin, and only
    // then are the origin's m_params and m_ret complete for the steps below.
    KJSObject::fill();
    auto* const source = static_cast<KJSFunction*>(origin());
    if (!source)
        return;
    const KJSObjectMgr::Making forOwner(mgr(), unit());
    const KJSObjectMgr::Untraced untraced(mgr());
    for (const Parameter& parameter : source->m_params)
        m_params.push_back({parameter.property->Resolve(mgr()), parameter.isOptional, parameter.isRest});
    m_ret.AddAlternative(source->m_ret.Resolve(mgr()));
}

KJSObject* KJSFunction::copyInto(KJSObjectMgr& target)
{
    return target.Create<KJSFunction>(name(), this);
}

std::size_t KJSFunction::headerDigest() const
{
    std::size_t digest = mixKey(KJSObject::headerDigest(), reinterpret_cast<std::uintptr_t>(m_instance));
    digest = mixKey(digest, m_ownProtoId);
    for (const Parameter& parameter : m_params) {
        digest = mixKey(digest, reinterpret_cast<std::uintptr_t>(parameter.property));
        // The two flags make one number: optional is 1, rest is 2, both are 3.
        digest = mixKey(digest, parameter.isOptional + 2U * parameter.isRest);
    }
    return digest;
}

void KJSFunction::setName(const QString& name)
{
    // Whoever asks first for the instance or the prototype, they are named after the function.
    assert(!m_instance && m_ownProtoId == BuiltinId::None);
    KJSObject::setName(name);
}

// The parts made on first use are keyed after the function.
namespace {
constexpr ValueKey kInstancePart = 1;
constexpr ValueKey kPrototypePart = 2;
} // namespace

void KJSFunction::remakeLazyParts()
{
    if (!key())
        return;
    // GetInstance() asks for the prototype itself, so the second test matters only when no
    // instance is waiting. Parts that nobody had asked for stay unmade.
    if (mgr().awaitsRemaking(mixKey(key(), kInstancePart)))
        GetInstance();
    else if (mgr().awaitsRemaking(mixKey(key(), kPrototypePart)))
        PrototypeId();
}

// A real member named like the prototype goes first. Otherwise the answer is a temporary that is
// not entered in the table, so callers must not keep it past ReleaseTemporaries().
KJSPropertyObject* KJSFunction::findOwnMember(const QString& name)
{
    KJSPropertyObject* const member = KJSObject::findOwnMember(name);
    return !member && name == kPrototypeName ? mgr().CreateTemporary(name, mgr().GetObject(PrototypeId()))
                                             : member;
}

void KJSFunction::collectOwnMembers(const QString& prefix, CompletionList& out)
{
    // Offered without making the prototype. A real member of that name replaces this entry below.
    if (matchesPrefix(kPrototypeName, prefix))
        out[kPrototypeName.toString()] = TypeFlag::Object;
    KJSObject::collectOwnMembers(prefix, out);
}

QString KJSFunction::SignatureText(int activeIndex, int depth)
{
    if (depth > kMaxSignatureDepth)
        return {};

    ensureFilled();
    QStringList parameters;
    for (const Parameter& parameter : m_params) {
        QString text = parameter.property->describe(depth);
        if (parameter.isRest)
            text.prepend(u"...");
        if (parameter.isOptional)
            text = "<i>" + text + "</i>";
        // The size before the append is this parameter's index, so index 1 marks the second one,
        // and -1 marks none. The mark for the active one goes around the mark for optional.
        parameters += parameters.size() == activeIndex ? "<b>" + text + "</b>" : text;
    }
    const QString result = m_ret.TypeText(depth);
    return '(' + parameters.join(", ") + ')' + (result.isEmpty() ? result : " As " + result);
}

// Both are made alike whoever asks first, and belong to the function's unit.
// A function of a module's passes has its key before anything makes a part of it.
ObjectId KJSFunction::PrototypeId()
{
    if (m_ownProtoId == BuiltinId::None) {
        assert(unit() < 0 || key() != 0 || !mgr().traces());
        const KJSObjectMgr::Making forOwner(mgr(), unit());
        // The given key serves once: CreateObject() takes it, and AddObject() then derives the
        // number's key from the new object. A remade function with the same key can so get its
        // prototype back at the old address and under the old number.
        const KJSObjectMgr::Keyed keyed(mgr(), key() ? mixKey(key(), kPrototypePart) : 0);
        m_ownProtoId = mgr().AddObject(mgr().CreateObject(name() + ".Prototype", BuiltinId::Object));
    }
    return m_ownProtoId;
}

KJSObject* KJSFunction::GetInstance()
{
    if (!m_instance) {
        assert(unit() < 0 || key() != 0 || !mgr().traces());
        const KJSObjectMgr::Making forOwner(mgr(), unit());
        const ObjectId prototype = PrototypeId();
        const KJSObjectMgr::Keyed keyed(mgr(), key() ? mixKey(key(), kInstancePart) : 0);
        m_instance = mgr().CreateObject(name(), prototype);
    }
    return m_instance;
}

void KJSFunction::setInstance(KJSObject* instance)
{
    // There is no journal entry for this change, so a pass that makes it on another unit's
    // function cannot be rerun alone.
    mgr().changeForGood(*this);
    m_instance = instance;
}

void KJSFunction::addParameter(KJSPropertyObject* parameter, bool isOptional, bool isRest)
{
    m_params.push_back({parameter, isOptional, isRest});
}

KJSPropertyObject* KJSFunction::parameterAt(int index)
{
    ensureFilled();
    // With two parameters, 0 and 1 are valid, while -1 and 2 give null. An index beyond a rest
    // parameter is not mapped back to it.
    return index >= 0 && index < std::ssize(m_params) ? m_params[index].property : nullptr;
}

KJSPropertyObject& KJSFunction::ret()
{
    // A copy gets its origin's result during the fill, so it must be filled before anyone looks at
    // the result.
    ensureFilled();
    return m_ret;
}

KJSPropertyObject* KJSDynamicReturnFunction::CallResult(std::vector<KJSVariant>* args)
{
    if (!args)
        return &ret();

    QString key;
    // The line break keeps arguments apart: "ab", "c" and "a", "bc" would otherwise share one
    // entry.
    for (KJSVariant& argument : *args)
        key += argument.ToQString() + '\n';
    if (KJSPropertyObject* const known = m_callCache.value(key))
        return known;

    // The cache lives as long as the function, so the results in it must belong to the function's
    // unit and not to the caller's.
    const KJSObjectMgr::Making forOwner(mgr(), unit());
    auto* const result = mgr().Create<KJSPropertyObject>(ret().name(), &ret());
    result->AddAlternative(mgr().ResolveCall(name(), *args));
    m_callCache.insert(key, result);
    return result;
}

KJSObject* KJSDynamicReturnFunction::copyInto(KJSObjectMgr& target)
{
    return target.Create<KJSDynamicReturnFunction>(name(), this);
}

// Makes a new object at each call, unlike Resolve(), which keeps one copy for each manager.
// Members come from `object` on first use.
KJSObject* instantiateObject(KJSObject& object, KJSObjectMgr& target)
{
    return target.Create<KJSObject>(object.name(), object.protoId(), &object);
}

KJSScope* instantiateScope(KJSScope& scope, KJSObjectMgr& target)
{
    // The null parent makes the copy an outermost scope.
    return target.Create<KJSScope>(nullptr, &scope);
}

// Each call gives an object of its own, so a member added under a new name does not reach the
// function's instance.
KJSObject* instantiateNew(KJSFunction* function, KJSObjectMgr& target)
{
    return function ? instantiateObject(*function->GetInstance(), target) : nullptr;
}

void copyMemberTable(KJSObjectBase& target, KJSObject* source, Assign how)
{
    // Copying a table onto itself would add each property to itself as an alternative.
    if (!source || source == &target)
        return;
    for (KJSPropertyObject* const member : source->members())
        target.SetMember(member->name(), member, how);
}

} // namespace KJSLint
