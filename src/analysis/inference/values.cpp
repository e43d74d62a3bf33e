// Lookup along prototypes, primitives and properties.

#include "analysis/inference/object_manager.h"

#include <bit>

namespace KJSLint {
namespace {

struct PrimitiveType
{
    int flag;
    ObjectId protoId;
    const char* text;
};

// Null and undefined have no prototype, so a member lookup on them finds nothing.
constexpr PrimitiveType kPrimitiveTypes[] = {
    {TypeFlag::Null, BuiltinId::None, "null"},          {TypeFlag::Undefined, BuiltinId::None, "undefined"},
    {TypeFlag::Number, BuiltinId::Number, "number"},    {TypeFlag::String, BuiltinId::String, "string"},
    {TypeFlag::Boolean, BuiltinId::Boolean, "boolean"}, {TypeFlag::Symbol, BuiltinId::Symbol, "Symbol"},
};

// The flag must equal a row's exactly; any other gives "?" and no prototype.
PrimitiveType primitiveType(int flag)
{
    const auto found = std::ranges::find(kPrimitiveTypes, flag, &PrimitiveType::flag);
    return found != std::end(kPrimitiveTypes) ? *found : PrimitiveType{flag, BuiltinId::None, "?"};
}

} // namespace

KJSObjectBase::KJSObjectBase(KJSObjectMgr& mgr, ObjectId protoId)
    : m_protoId(protoId), m_unit(mgr.creator()), m_mgr(mgr)
{}

void KJSObjectBase::setProtoId(ObjectId id)
{
    // The prototype is read without a trace and belongs to the header digest, so this change goes
    // to the manager instead of being recorded as a touch of an aspect.
    m_mgr.changeForGood(*this);
    m_protoId = id;
}

std::size_t KJSObjectBase::headerDigest() const
{
    return mixKey(m_protoId, static_cast<ValueKey>(m_unit));
}

std::size_t KJSObjectBase::stateDigest(Aspect, const QString*) const
{
    // A plain value has no aspect of its own, so the header is all that can differ.
    return headerDigest();
}

KJSObjectBase* KJSObjectBase::GetPrototype() const
{
    return m_mgr.GetObject(m_protoId);
}

// Visits this value and its prototypes until `visit` answers true. A cycle ends the walk when it comes back
// to the mark, which moves up at doubling distances.
template <class Visit>
void KJSObjectBase::walkPrototypes(Visit visit)
{
    // A value can be visited twice, so `visit` must bear repeats. With A and B as each other's
    // prototypes, the mark moves to A after one step and to B after two; the walk visits A, B, A
    // and ends on coming back to B.
    const KJSObjectBase* mark = nullptr;
    std::size_t steps = 0;
    for (KJSObjectBase* value = this; value && value != mark && !visit(*value);
         value = value->GetPrototype()) {
        if (std::has_single_bit(++steps))
            mark = value;
    }
}

void KJSObjectBase::CollectMembers(const QString& prefix, CompletionList& out)
{
    // The name is offered only where GetMember() would answer it with the prototype.
    if (GetPrototype() && matchesPrefix(kProtoName, prefix))
        out[kProtoName.toString()] = TypeFlag::Object;
    walkPrototypes([&](KJSObjectBase& value) {
        value.collectOwnMembers(prefix, out);
        return false;
    });
}

KJSPropertyObject* KJSObjectBase::GetMember(const QString& name)
{
    // Wraps the prototype in a temporary property, since callers expect a property. Without a
    // prototype the name is looked up like any other.
    if (KJSObjectBase* const prototype = name == kProtoName ? GetPrototype() : nullptr)
        return m_mgr.CreateTemporary(name, prototype);

    KJSPropertyObject* member = nullptr;
    walkPrototypes([&](KJSObjectBase& value) {
        // The nearest holder wins, so an own member hides one of the same name further up.
        member = value.findOwnMember(name);
        return member != nullptr;
    });
    return member;
}

KJSPrimitive::KJSPrimitive(KJSObjectMgr& mgr, int typeFlag)
    : KJSObjectBase(mgr, primitiveType(typeFlag).protoId), m_typeFlag(typeFlag)
{}

KJSObjectBase* KJSPrimitive::Resolve(KJSObjectMgr& target)
{
    return target.BuiltinPrimitive(m_typeFlag);
}

QString KJSPrimitive::TypeText(int)
{
    return primitiveType(m_typeFlag).text;
}

KJSObjectBase* KJSCustomPrimitive::Resolve(KJSObjectMgr& target)
{
    return target.CreateCustomPrimitive(m_name, m_typeId);
}

KJSPropertyObject::KJSPropertyObject(KJSObjectMgr& mgr, QString name, KJSObjectBase* value, bool fixed)
    : KJSObjectBase(mgr, BuiltinId::None), m_name(std::move(name))
{
    // The flag is set last, because a fixed property refuses every alternative, even its first.
    AddAlternative(value);
    m_fixed = fixed;
}

const KJSPropertyObject::Alternatives& KJSPropertyObject::alternatives() const
{
    // Readers outside this class come through here, so that the trace learns of the read. The
    // result is the live list: take a copy before doing anything that may change it.
    mgr().touch(*this, Aspect::Alternatives, Read);
    return m_alternatives;
}

void KJSPropertyObject::AddAlternative(KJSObjectBase* value, Assign how)
{
    if (m_fixed || value == this)
        return;
    // Adding null changes nothing and counts as a read, while replacing by null still empties the
    // list.
    const bool changes = value || how == Assign::Replace;
    // The list is saved whole and before the first change, so that undoing restores order and
    // dropped entries too.
    if (mgr().touch(*this, Aspect::Alternatives, changes ? Write : Read) && changes)
        mgr().traces()->journal([this, saved = m_alternatives] { m_alternatives = saved; });
    if (how == Assign::Replace)
        m_alternatives.clear();
    if (!value)
        return;

    // Properties are flattened, which keeps the rule that no alternative is itself a property. An
    // empty list can take the other's as it is, since that one already has no duplicates and keeps
    // the size limit.
    if (const KJSPropertyObject* const other = value->asProperty(); !other)
        append(value);
    else if (m_alternatives.isEmpty())
        m_alternatives = other->alternatives();
    else
        std::ranges::for_each(other->alternatives(), [this](KJSObjectBase* each) { append(each); });
}

void KJSPropertyObject::append(KJSObjectBase* value)
{
    // The oldest makes room, or a name that is assigned all over a project would slow every use of it.
    constexpr int kMaxAlternatives = 128;

    // A known value moves to the end: adding a to [a, b] gives [b, a]. The size does not grow
    // then, so nothing is dropped even from a full list. The order matters to valueAs(), which
    // searches from the end.
    if (const int index = m_alternatives.indexOf(value); index >= 0)
        m_alternatives.remove(index);
    else if (m_alternatives.size() == kMaxAlternatives)
        m_alternatives.remove(0);
    m_alternatives.append(value);
}

std::size_t KJSPropertyObject::headerDigest() const
{
    return mixKey(mixKey(KJSObjectBase::headerDigest(), textKey(m_name)), m_fixed);
}

std::size_t KJSPropertyObject::stateDigest(Aspect aspect, const QString*) const
{
    // Reads the list directly, as alternatives() would record a touch. Each address is mixed with
    // the value's header, because a value that is made again can take the old one's place at the
    // same address. Members of the alternatives are left out, so cycles do no harm.
    std::size_t digest = headerDigest();
    if (aspect == Aspect::Alternatives) {
        for (const KJSObjectBase* const value : m_alternatives)
            digest = mixKey(mixKey(digest, reinterpret_cast<std::uintptr_t>(value)), value->headerDigest());
    }
    return digest;
}

void KJSPropertyObject::CollectMembers(const QString& prefix, CompletionList& out)
{
    for (KJSObjectBase* const value : alternatives())
        value->CollectMembers(prefix, out);
}

KJSPropertyObject* KJSPropertyObject::GetMember(const QString& name)
{
    const Alternatives& values = alternatives();
    // With one alternative the answer is the member itself, so an assignment to it reaches the
    // holder. With several it is a temporary that merges what they have, or null if none has the
    // member.
    if (values.size() == 1)
        return values.front()->GetMember(name);

    KJSPropertyObject* all = nullptr;
    bool allFixed = true;
    for (KJSObjectBase* const value : values) {
        if (KJSPropertyObject* const member = value->GetMember(name)) {
            all = all ? all : mgr().CreateTemporary(name, nullptr);
            all->AddAlternative(member);
            allFixed = allFixed && member->m_fixed;
        }
    }
    // Set after the merge, since a fixed property would refuse the members still to come. One
    // member that is not fixed is enough to leave the result open.
    if (all)
        all->m_fixed = allFixed;
    return all;
}

int KJSPropertyObject::TypeFlags()
{
    int flags = 0;
    for (KJSObjectBase* const value : alternatives())
        flags |= value->TypeFlags();
    return flags;
}

KJSPropertyObject* KJSPropertyObject::Resolve(KJSObjectMgr& target)
{
    if (&target == &mgr())
        return this;

    auto* const copy = target.Create<KJSPropertyObject>(m_name, nullptr, m_fixed);
    // The copy may already be fixed, and AddAlternative() would then do nothing, so the values are
    // appended directly.
    for (KJSObjectBase* const value : alternatives())
        copy->append(value->Resolve(target));
    return copy;
}

QString KJSPropertyObject::TypeText(int depth)
{
    QStringList texts;
    for (KJSObjectBase* const value : alternatives())
        texts += value->TypeText(depth + 1);
    // Two objects named "Foo" and a string give "Foo|string", in whatever order they were
    // assigned.
    texts.removeAll({});
    texts.removeDuplicates();
    texts.sort();
    return texts.join('|');
}

QString KJSPropertyObject::describe(int depth)
{
    const QString type = TypeText(depth);
    return m_name + " : " + (type.isEmpty() ? "?" : type);
}

KJSPropertyObject* KJSPropertyObject::SetMember(const QString& name, KJSObjectBase* value, Assign how,
                                                bool fixed)
{
    // Over a copy: this property may be the very member that is set.
    for (KJSObjectBase* const holder : Alternatives(alternatives()))
        holder->SetMember(name, value, how, fixed);
    // Looks the member up again, so with several holders the answer is a merged temporary. Without
    // alternatives nothing was set, and the answer is null.
    return GetMember(name);
}

} // namespace KJSLint
