/*
 * Builds a V8 class for each type of native object and carries out what scripts do with its
 * instances. typeOf() looks a type up by its key or has the object describe itself, and
 * buildShape() then makes the template, whose callbacks carry a pointer to their Member or
 * ObjectType. A callback runs inside Realm::callback(), converts the arguments, calls the type's
 * native function, passes the status to CheckOutcome() and only then hands over the result. The
 * templates inherit from one base, by which isNativeObject() knows their instances.
 */
#include "object_types.h"

#include "arguments.h"
#include "realm.h"

#include <zodar/controls.h>

namespace {

using Call = v8::FunctionCallbackInfo<v8::Value>;

// The check may leave out arguments that are undefined, so the callee gets `arguments` as it has left them.
void checkArguments(Realm& realm, const Member& member, JSApiArguments& arguments)
{
    const JSSignature& signature = member.info.signature();
    // A member that declares nothing, or starts with a ParamArray, passes unchecked and keeps its
    // count.
    if (signature.params.empty() || signature.params.front().option == ParamOption::ParamArray)
        return;
    const int declared = static_cast<int>(signature.params.size());
    // Loose arguments beyond the declared ones are the callee's to read.
    const bool hasExtra = (member.flags & kMemberFlagLooseArguments) && arguments.count > declared;
    // A second block over the same values, so that the check can change the count without touching
    // the caller's. With 2 declared and 5 loose arguments it sees the first 2; without the loose
    // flag it sees all 5 and decides on them itself.
    JSApiArguments checked{hasExtra ? declared : arguments.count, arguments.values};
    KJSVariant error;
    if (!realm.runtime().service().CheckArguments(&signature, &checked, &error))
        CheckOutcome(realm, E_INVALIDARG, member.name.c_str(), error);
    // With extras the caller's count must stand: taking over the checked 2 of 5 would hide the
    // other 3 from the callee.
    if (!hasExtra)
        arguments.count = checked.count;
}

// The signature from buildShape() admits only instances of the type as receivers, which is what
// NativeObjects::at() requires of Holder().
void getMember(const Call& call)
{
    Realm::callback(call.GetIsolate(), [&](Realm& realm) {
        const Member& member = DataOf<Member>(call);
        const ObjectType& type = *member.type;
        if (!type.getter)
            FailWith(realm, ScriptError::NotSupported, member.name.c_str());

        KJSVariant result;
        JSApiObject resultType;
        KJSVariant error;
        const HRESULT status = type.getter(false, type.context, member.id, NativeObjects::at(call.Holder()),
                                           result, &resultType, error);
        // Comes before the conversion, since the result means something only after a call that
        // succeeded.
        CheckOutcome(realm, status, member.name.c_str(), error);
        call.GetReturnValue().Set(ToScript(realm, result, resultType));
    });
}

// The type's setter decides, also for a member that is declared read-only.
void setMember(const Call& call)
{
    Realm::callback(call.GetIsolate(), [&](Realm& realm) {
        const Member& member = DataOf<Member>(call);
        const ObjectType& type = *member.type;
        KJSVariant value = ToNative(realm, call[0]);
        // A block of one, just for the check. The setter is handed the value itself, so a count
        // that the check lowers to 0 changes nothing for it.
        JSApiArguments arguments{1, &value};
        checkArguments(realm, member, arguments);
        KJSVariant error;
        // A type without a setter yields a status too, so both cases report their failure in the
        // same way.
        const HRESULT status =
            type.setter ? type.setter(type.context, member.id, NativeObjects::at(call.Holder()), value, error)
                        : ScriptError::ReadOnly;
        CheckOutcome(realm, status, member.name.c_str(), error);
    });
}

// Debug and Console only print what they are given, so a BigInt shows whole there.
WideBigInt wideBigIntFor(const ObjectType& type)
{
    const int id = type.context.typeId;
    return id == ScriptType::Debug || id == ScriptType::Console ? WideBigInt::Digits : WideBigInt::Refused;
}

void callMember(const Call& call)
{
    Realm::callback(call.GetIsolate(), [&](Realm& realm) {
        const Member& member = DataOf<Member>(call);
        const ObjectType& type = *member.type;
        if (!type.method)
            FailWith(realm, ScriptError::NotSupported, member.name.c_str());
        NativeArguments arguments(realm, call, member.flags & kMemberFlagLooseArguments, wideBigIntFor(type));
        // A copy: a count that the check lowers reaches the callee, but not `arguments`, which
        // still has to write back.
        JSApiArguments block = arguments.block();
        checkArguments(realm, member, block);

        KJSVariant result;
        JSApiObject resultType;
        KJSVariant error;
        const HRESULT status = type.method(false, type.context, member.id, NativeObjects::at(call.Holder()),
                                           block, result, &resultType, error);
        CheckOutcome(realm, status, member.name.c_str(), error);
        // Stands after the status check, so that a failed call leaves the script's values as they
        // were.
        arguments.writeBack();
        call.GetReturnValue().Set(ToScript(realm, result, resultType));
    });
}

// Serves the templates of all types and that of the base. The base and any type without a
// registered constructor have a null `constructor`, so `new` on them ends at the first test.
void construct(const Call& call)
{
    Realm::callback(call.GetIsolate(), [&](Realm& realm) {
        const ObjectType& type = DataOf<ObjectType>(call);
        if (!type.constructor)
            Fail(realm.isolate(), u"Illegal constructor", v8::Exception::TypeError);
        const char16_t* const name = type.constructor->name;
        // Without `new`, This() is no fresh instance that could be tied to a native object, so the
        // call is refused before native code runs.
        if (!call.IsConstructCall())
            Fail(realm.isolate(), QString("Constructor %1 requires 'new'").arg(name),
                 v8::Exception::TypeError);

        NativeArguments arguments(realm, call, false);
        JSApiCall record{.name = name, .arguments = arguments.block(), .ide = &realm.runtime().ide()};
        CheckOutcome(realm, type.constructor->construct(&record), name, record.error);
        // A success status is not enough: without an object, the new script object would have
        // nothing native behind it.
        if (!record.result.ToUnknown())
            FailWith(realm, ScriptError::BadObject, name);
        // V8 has already made This() from the type's instance template. No return value is set, so
        // `new` yields this very object.
        realm.objects().adopt(call.This(), record.result, type.context.typeId);
    });
}

// The part of a key that tells member lists apart. A member Foo with id 3 and kind 1 gives
// "members:Foo 3 1;". An empty list still gives "members:", which differs from a key without any
// text.
std::u16string listOf(MemberList& members)
{
    std::u16string list = u"members:";
    for (const Member& member : members)
        list += member.name
                + QString(" %1 %2;").arg(member.id).arg(static_cast<int>(member.kind)).toStdU16String();
    return list;
}

} // namespace

// The reference stays good as long as this ObjectTypes does, because entries are held by pointer
// and never removed.
const ObjectType& ObjectTypes::typeOf(JSApiObject record, IUnknown* object)
{
    // The function that describes the members is sought in the record, then in the service, then
    // in the registered constructor. If none has one, the type gets no getter, setter or method,
    // and just the members that a container declares.
    if (JSTypeInfo info; !record.getProperties && m_runtime.service().GetTypeInfo(record.typeId, &info))
        record.getProperties = info.getProperties;
    if (const JSConstructor* const constructor =
            record.getProperties ? nullptr : constructorOf(record.typeId))
        record.getProperties = constructor->getProperties;

    const ComPtr<IKZybControlEx> container = Query<IKZybControlEx>(object);
    // Where this is false, two objects with the same id may have different members, so each object
    // is asked for its list before a known type can be reused.
    const bool idSettlesMembers =
        !container && record.typeId != kNoTypeId && record.typeId != ScriptType::Extension;
    // The function belongs to the key because records with the same id may bring different ones.
    Key key(reinterpret_cast<std::uintptr_t>(record.getProperties), record.typeId, {});
    if (const auto known = m_types.find(key); idSettlesMembers && known != m_types.end())
        return *known->second;

    auto type = std::make_unique<ObjectType>();
    type->context.typeId = record.typeId;
    if (record.getProperties)
        record.getProperties(object, type->context, type->getter, type->setter, type->method, &type->members);
    if (container)
        container->DeclareMembers(&type->members);
    // An object of another process may fail to describe itself this once.
    if (!idSettlesMembers || type->members.empty())
        std::get<std::u16string>(key) = listOf(type->members);

    // The key may have gained its text since the first lookup. If an equal list is known, the new
    // record is dropped before a template is made for it. A list that came out empty has a text
    // even where the id settles the members, so the next such object is asked again.
    if (const auto known = m_types.find(key); known != m_types.end())
        return *known->second;
    // The record already lies on the heap, so the addresses given to V8 here survive the move into
    // the map.
    buildShape(*type);
    return *m_types.emplace(std::move(key), std::move(type)).first->second;
}

// Until the first type is built there is no base, and so no native object either.
bool ObjectTypes::isNativeObject(v8::Local<v8::Object> object) const
{
    return !m_base.IsEmpty() && m_base.Get(m_runtime.isolate())->HasInstance(object);
}

// The first entry with the id counts. Null means that scripts cannot construct the type.
const JSConstructor* ObjectTypes::constructorOf(int typeId) const
{
    IZYBCtorContainer* const constructors = m_runtime.service().GetCtorContainer();
    for (std::size_t index = 0; index < constructors->Count(); ++index) {
        if (constructors->GetAt(index)->typeId == typeId)
            return constructors->GetAt(index);
    }
    return nullptr;
}

void ObjectTypes::buildShape(ObjectType& type)
{
    v8::Isolate* const isolate = m_runtime.isolate();
    const auto templateFor = [isolate](ObjectType& constructed) {
        return v8::FunctionTemplate::New(isolate, construct, v8::External::New(isolate, &constructed));
    };
    // The base has no constructor of its own, so construct() refuses it. Nothing writes to the
    // static record, so one is enough for every ObjectTypes.
    if (m_base.IsEmpty()) {
        static ObjectType abstract;
        m_base.Reset(isolate, templateFor(abstract));
    }

    type.constructor = constructorOf(type.context.typeId);
    // The name set here is what remains if the service does not supply one.
    JSTypeInfo info{.name = type.constructor ? type.constructor->name : u"Object"};
    m_runtime.service().GetTypeInfo(type.context.typeId, &info);
    const v8::Local<v8::FunctionTemplate> shape = templateFor(type);
    shape->SetClassName(ToV8Name(isolate, info.name));
    shape->Inherit(m_base.Get(isolate));
    // Must be set before the first instance is made, since the field count of an existing object
    // cannot change.
    shape->InstanceTemplate()->SetInternalFieldCount(NativeObjects::kInternalFields);

    // With the signature, V8 itself refuses a receiver of another type.
    const v8::Local<v8::Signature> receiver = v8::Signature::New(isolate, shape);
    // V8 keeps the address of each member from here on, so the list must not grow or be reordered
    // afterwards.
    for (Member& member : type.members) {
        member.type = &type;
        // With kThrow, `new` on a method or accessor function is a TypeError and never reaches the
        // callback.
        const auto function = [&](v8::FunctionCallback callback) {
            return v8::FunctionTemplate::New(isolate, callback, v8::External::New(isolate, &member), receiver,
                                             0, v8::ConstructorBehavior::kThrow);
        };
        const v8::Local<v8::String> name = ToV8Name(isolate, member.name);
        // Whatever is not a method gets both accessors. Without a setter function, sloppy code
        // would see its assignment ignored in silence instead of getting an error.
        if (member.kind == MemberKind::Method)
            shape->PrototypeTemplate()->Set(name, function(callMember));
        else
            shape->PrototypeTemplate()->SetAccessorProperty(name, function(getMember), function(setMember));
    }
    type.shape.Reset(isolate, shape);
}
