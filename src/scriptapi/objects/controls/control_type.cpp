/*
 * Answers a script's access to a form, control or font by the definition of its type. The
 * constructor turns the definition into declaration rows and two sets of members, which get, set
 * and call then only read. An access is checked against the sets first; then the object is asked
 * for the interface needed, and the property or method functions do the work. An object that lacks
 * the interface gives ScriptError::BadObject. Reads of extension members bypass the sets and go to
 * the object itself, if the type allows them.
 */
#include "scriptapi/objects/controls/control_type.h"

#include "scriptapi/objects/controls/control_definitions.h"
#include "scriptapi/objects/controls/control_methods.h"
#include "scriptapi/objects/controls/control_properties.h"

namespace {

// The callbacks are given the pointer that the script value holds.
template <class Interface>
ComPtr<Interface> receiver(void* object)
{
    // A cast from void* adjusts nothing, so the pointer must have been stored as an IUnknown*. The
    // query then finds the wanted interface; callers take null to mean that the object has none.
    return Query<Interface>(static_cast<IUnknown*>(object));
}

bool isMethod(ControlMember id)
{
    return FindControlMember(id)->kind == ControlValueKind::Method;
}

MemberRow declarationOf(ControlMember id, const ControlTypeDefinition& type)
{
    MemberRow row{FindControlMember(id)->name, MemberKind::ReadWrite, id};
    // Being a method wins over the read-only list, and Font is declared read-only without being
    // listed.
    if (isMethod(id))
        row.kind = MemberKind::Method;
    else if (id == ControlMember::Font || std::ranges::count(type.readOnly, id) != 0)
        row.kind = MemberKind::ReadOnly;

    row.params = ParametersOf(id);
    if (!row.params.empty())
        row.type = VT_EMPTY;
    return row;
}

HRESULT getExtensionMember(int id, void* object, KJSVariant& result, JSApiObject* resultType,
                           KJSVariant& error)
{
    const ComPtr extension = receiver<IKZybControlEx>(object);
    JSApiArguments none;
    return extension ? extension->InvokeMember(id, &none, result, resultType, error) : E_NOTIMPL;
}

} // namespace

ControlType::ControlType(int typeId)
{
    const ControlTypeDefinition& type = DefinitionOf(typeId);
    m_hasExtension = type.hasExtension;
    for (const ControlMember id : type.declared)
        m_rows.push_back(declarationOf(id, type));

    const auto setOf = [](const ControlTypeDefinition::Members& members) {
        MemberSet set;
        for (const ControlMember id : members)
            set.set(static_cast<std::size_t>(id));
        return set;
    };
    // `unserved` is taken off last and so wins over both other lists.
    m_served = (setOf(type.declared) | setOf(type.undeclared)) & ~setOf(type.unserved);
    m_unwritable = setOf(type.unwritable);
}

bool ControlType::serves(int id, MemberAccess access) const
{
    // The range test must come first, because the id is used as an index into the set right after
    // it.
    if (id < 0 || id >= kFirstExtensionMember || !m_served[id])
        return false;
    return access != MemberAccess::Write || !m_unwritable[id];
}

HRESULT ControlType::get(int id, void* object, KJSVariant& result, JSApiObject* resultType,
                         KJSVariant& error) const
{
    const auto member = static_cast<ControlMember>(id);
    // Must come before serves(), which refuses ids this high.
    if (m_hasExtension && id >= kFirstExtensionMember)
        return getExtensionMember(id, object, result, resultType, error);
    if (!serves(id, MemberAccess::Read))
        return MakeMemberAccessError(member, error, MemberAccess::Read);

    if (IsFontMember(member)) {
        const ComPtr font = receiver<IKZybFont>(object);
        return font ? GetPlainProperty(*font, member, result, error) : ScriptError::BadObject;
    }
    const ComPtr control = receiver<IKZybControl>(object);
    return control ? GetFormProperty(*control, member, result, resultType, error) : ScriptError::BadObject;
}

// There is no branch for extension members, so a write to one is refused by serves().
HRESULT ControlType::set(int id, void* object, KJSVariant& value, KJSVariant& error) const
{
    const auto member = static_cast<ControlMember>(id);
    if (!serves(id, MemberAccess::Write))
        return MakeMemberAccessError(member, error, MemberAccess::Write);

    if (IsFontMember(member)) {
        const ComPtr font = receiver<IKZybFont>(object);
        return font ? SetPlainProperty(*font, member, value, error) : ScriptError::BadObject;
    }
    const ComPtr control = receiver<IKZybControl>(object);
    return control ? SetFormProperty(*control, member, value, error) : ScriptError::BadObject;
}

HRESULT ControlType::call(int id, void* object, JSApiArguments& arguments, KJSVariant& result,
                          JSApiObject* resultType, KJSVariant& error) const
{
    const auto member = static_cast<ControlMember>(id);
    // serves() must be asked first, because isMethod() needs an id that is in the member table. A
    // served property such as Caption passes the first test and is refused by the second.
    if (!serves(id, MemberAccess::Call) || !isMethod(member))
        return MakeMemberAccessError(member, error, MemberAccess::Call);

    const ComPtr control = receiver<IKZybControl>(object);
    return control ? ExecuteFormMethod(*control, member, arguments, result, resultType, error)
                   : ScriptError::BadObject;
}
