/*
 * Turns the host's descriptions of its types and globals into values that the analysis can work
 * with. The environment looks objects up by id and builds the prototype of a host type when it is
 * first asked for, so values can refer to a type by id before its members exist. The conversion
 * itself is done by KJSHostValues, which creates its values in the manager it was given: the
 * environment passes itself, other callers may pass their own.
 */
#include "analysis/assist/host_environment.h"

#include "analysis/inference/environment.h"

#include <suite/dirs.h>
#include <zodar/controls.h>

using namespace KJSLint;

namespace {

// The prototype of a host type has this plus the type's id.
constexpr ObjectId kHostTypeTag = 0x02000000;
// The top byte of an id says whose it is, the other 24 bits which: 0x0200002A is host type 42.
constexpr ObjectId kTagMask = 0xFF000000;
constexpr ObjectId kUntypedHostValue = 0x0100000C;

// The getter, setter and method are there because the callback has to fill them; the list alone is
// used. A type without a callback has no members.
std::vector<KJSPropertyHintsList::Hint> membersOf(JSApiGetProperties getProperties, IUnknown* instance)
{
    KJSPropertyHintsList list;
    JSApiGetter getter = nullptr;
    JSApiSetter setter = nullptr;
    JSApiMethod method = nullptr;
    if (getProperties)
        getProperties(instance, {}, getter, setter, method, &list);
    return list.hints();
}

QString textOf(const char16_t* name)
{
    return QStringView(name).toString();
}

} // namespace

KJSQELEnvironment::KJSQELEnvironment(IKJSAnalyzedService& service) : m_service(service)
{
    // The definitions go to the shared instance, from which GetObject and GetGlobalScope here read
    // the language's own objects, so they have to be registered before either is called.
    KJSEnvironment::Instance()->AddDefinitionFile(vrx::dirs::resources("data/js/ecmascript.json"));
}

JSTypeInfo KJSQELEnvironment::describe(ObjectId id) const
{
    const int typeId = static_cast<int>(id & ~kTagMask);
    JSTypeInfo info;
    // An extension has no fixed members to describe, so GetObject does not build a prototype for
    // its id.
    const bool isKnown = (id & kTagMask) == kHostTypeTag && typeId != ScriptType::Extension
                         && m_service.GetTypeInfo(typeId, &info);
    // Whatever a failed request may have written to `info` is not passed on.
    return isKnown ? info : JSTypeInfo();
}

// Lists the constants of an enumeration, read without an instance. The result tells whether the
// type can list members, so it is true even if the list turns out empty.
bool KJSQELEnvironment::QueryTypeInfo(ObjectId id, CompletionList& out)
{
    const JSTypeInfo type = describe(id);
    for (const auto& constant : membersOf(type.getProperties, nullptr))
        out[constant.name] = TypeFlag::Number;
    return type.getProperties != nullptr;
}

KJSObject* KJSQELEnvironment::GetObject(ObjectId id)
{
    // The id None ends here, with null if nothing is entered for it, and does not fall through to
    // the prototype of all objects.
    if (KJSObject* const known = findObject(id); known || id == BuiltinId::None)
        return known;
    if (KJSObject* const builtin = KJSEnvironment::Instance()->GetObject(id))
        return builtin;

    const JSTypeInfo type = describe(id);
    if (!type.getProperties)
        return KJSEnvironment::Instance()->GetObject(BuiltinId::Object);
    // Entered before its members are defined, so that a request for the same id in the meantime
    // finds this object and does not start a second one.
    KJSObject* const prototype = enterObject(id, CreateObject(textOf(type.name), BuiltinId::Object));
    KJSHostValues(m_service, *this)
        .defineMembers(*prototype, type.getProperties, nullptr, prototype->name() + '.');
    return prototype;
}

KJSScope* KJSQELEnvironment::GetGlobalScope()
{
    if (!m_globalScope) {
        // The host's globals are added to an instance made in this manager, not to the language's
        // shared scope. It is built once and then kept.
        m_globalScope = instantiateScope(*KJSEnvironment::Instance()->GetGlobalScope(), *this);
        KJSHostValues(m_service, *this).LoadHostMembers(*m_globalScope, nullptr);
    }
    return m_globalScope;
}

void KJSHostValues::LoadHostMembers(KJSScope& scope, IKJSProject* project)
{
    KJSPropertyHintsList list;
    m_service.DeclareGlobals(project, &list);
    for (const Hint& hint : list.hints())
        define(scope, hint, Place::Global);
}

void KJSHostValues::defineMembers(KJSObject& object, JSApiGetProperties getProperties, IUnknown* instance,
                                  const QString& qualifier)
{
    for (const Hint& hint : membersOf(getProperties, instance))
        define(object, hint, Place::Member, qualifier);
}

void KJSHostValues::defineControls(KJSObject& object, IUnknown* container)
{
    ControlValues known;
    defineControls(object, container, known);
}

// Every container around a control declares it. With a value for each path, the work would double per level.
void KJSHostValues::defineControls(KJSObject& object, IUnknown* container, ControlValues& known)
{
    const ComPtr<IKZybControlEx> controls = Query<IKZybControlEx>(container);
    if (!controls)
        return;

    KJSPropertyHintsList list;
    controls->DeclareMembers(&list);
    for (const Hint& hint : list.hints()) {
        KJSVariant fetched;
        // If the member can't be fetched, the control is null. The member is then still defined
        // from its description, but not remembered or searched for controls.
        IUnknown* const control =
            SUCCEEDED(controls->GetMember(Utf16(hint.name), &fetched)) ? fetched.ToUnknown() : nullptr;
        // Suppose a form declares Panel1 and also Button1, which lies in Panel1. If Panel1 comes
        // first, Button1 got its value there, and the form's own Button1 now shares it.
        if (const auto found = known.find(control); found != known.end()) {
            object.SetMember(hint.name, found->second.value, Assign::Add,
                             hint.description.kind == MemberKind::ReadOnly);
        } else if (KJSObject* const member = asObject(define(object, hint, Place::Member));
                   member && control) {
            // Remembered before the descent, so that controls leading back to this one find its
            // value and the recursion ends.
            known[control] = {control, member};
            defineControls(*member, control, known);
        }
    }
}

KJSObject& KJSHostValues::createExtensionObject()
{
    JSTypeInfo type;
    m_service.GetTypeInfo(ScriptType::Extension, &type);
    return *m_mgr.CreateObject(textOf(type.name), kHostTypeTag + ScriptType::Extension);
}

KJSPropertyObject* KJSHostValues::define(KJSObject& object, const Hint& hint, Place place,
                                         const QString& qualifier)
{
    return object.SetMember(hint.name, hostPropertyToValue(hint.description, qualifier + hint.name, place),
                            Assign::Add, hint.description.kind == MemberKind::ReadOnly);
}

KJSObjectBase* KJSHostValues::hostPropertyToValue(const JSMemberDescription& member, const QString& name,
                                                  Place place)
{
    const bool isMethod = member.kind == MemberKind::Method;
    KJSObjectBase* value = nullptr;
    if (!member.returns.empty()) {
        // Several named results become one object with a member for each of them.
        value = m_mgr.Create<KJSFunctionReturnedObject>(name + ".returnType", kUntypedHostValue);
        for (const JSNamedResult& result : member.returns) {
            const QString resultName = textOf(result.name);
            value->SetMember(resultName, ValueForHostType(resultName, result.type, result.typeId, place));
        }
    } else if (member.kind == MemberKind::ReadWrite && member.type == VT_EMPTY && member.typeId == kNoTypeId
               && !member.params.empty()) {
        // It is described by the parameter of its setter.
        value = ValueForHostType(name, member.params.front().type, member.params.front().typeId, place);
    } else {
        value = ValueForHostType(name, member.type, member.typeId, place, isMethod);
    }
    // A property is its value. A method needs a function around it, with that value as what it
    // returns.
    if (!isMethod)
        return value;

    KJSFunction* const function = member.typeId == ScriptType::Extension
                                      ? m_mgr.Create<KJSDynamicReturnFunction>(name)
                                      : m_mgr.CreateFunction(name, nullptr);
    function->ret().AddAlternative(value);
    for (JSParameter param : member.params) {
        const QString paramName = param.name.IsString() ? param.name.ToQString() : QString();
        KJSObjectBase* const type = ValueForHostType(paramName, param.type, param.typeId, Place::Member);
        function->addParameter(m_mgr.Create<KJSPropertyObject>(paramName, type),
                               param.option == ParamOption::Optional);
    }
    return function;
}

// The order of the tests matters: an integer with a type id is an enumeration value whatever the
// type, and is settled before containers and extensions are considered. With type id 7 it becomes
// a primitive with the id 0x02000007, by which its constants can be listed later. Null means that
// the service does not know the type.
KJSObjectBase* KJSHostValues::ValueForHostType(const QString& name, VARTYPE type, int typeId, Place place,
                                               bool isResult)
{
    if (typeId == kNoTypeId)
        return valueForPlainType(type);

    JSTypeInfo info;
    if (!m_service.GetTypeInfo(typeId, &info))
        return nullptr;
    const QString typeName = textOf(info.name);
    const ObjectId id = kHostTypeTag + typeId;
    if (type == VT_I4)
        return m_mgr.GetCustomPrimitive(typeName, id);
    if (ScriptType::IsContainer(typeId) && place == Place::Global)
        return m_mgr.Create<KJSDynamicObject>(typeName, id, name, DynamicMode::Container);
    // A method's result is left out here, because hostPropertyToValue already wraps it in a
    // function with a dynamic return.
    if (typeId == ScriptType::Extension && !isResult)
        return m_mgr.Create<KJSDynamicObject>(typeName, id, name, DynamicMode::Extension);
    return m_mgr.CreateObject(typeName, id);
}

KJSObjectBase* KJSHostValues::valueForPlainType(VARTYPE type)
{
    switch (type) {
    case VT_I4:
    case VT_R8:
        return m_mgr.BuiltinPrimitive(TypeFlag::Number);
    case VT_BSTR:
        return m_mgr.BuiltinPrimitive(TypeFlag::String);
    case VT_BOOL:
        return m_mgr.BuiltinPrimitive(TypeFlag::Boolean);
    case VT_DATE:
        // A date is an instance of the language's own Date, so it offers the methods that scripts
        // know from there.
        return instantiateNew(asFunction(KJSEnvironment::Instance()->GetGlobalScope()->GetMember("Date")),
                              m_mgr);
    case VT_VARIANT:
        return m_mgr.CreateObject("?", kUntypedHostValue);
    default:
        return nullptr;
    }
}
