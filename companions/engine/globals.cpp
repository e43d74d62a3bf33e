/*
 * Connects a script's global names to the runtime's service. shape() builds one template for the
 * global object: names that the service lists become functions and accessors on its prototype, and
 * a string name found neither there nor on the object itself reaches an interceptor further along
 * the chain. Both ways meet in callGlobal() and readGlobal(), which convert values between script
 * and native form and turn the service's errors into script errors. The V8 callbacks do their work
 * inside Realm::callback().
 */
#include "globals.h"

#include "arguments.h"
#include "realm.h"

namespace {

using Call = v8::FunctionCallbackInfo<v8::Value>;

void callGlobal(Realm& realm, const char16_t* name, const Call& call)
{
    NativeArguments arguments(realm, call, false);
    JSApiCall record{.name = name, .arguments = arguments.block(), .ide = &realm.runtime().ide()};
    const bool known = realm.runtime().service().CallGlobalFunction(realm.project(), &record);
    // There are two ways to fail: the service does not know the name, or it knows it and the call
    // itself leaves an error in the record.
    CheckOutcome(realm, known ? S_OK : ScriptError::FunctionUndefined, name, record.error);
    // Comes after the check, so that a failed call does not change the script's arguments.
    arguments.writeBack();
    call.GetReturnValue().Set(ToScript(realm, record.result, record.resultType));
}

void callDeclared(const Call& call)
{
    Realm::callback(call.GetIsolate(),
                    [&](Realm& realm) { callGlobal(realm, DataOf<Member>(call).name.c_str(), call); });
}

// Serves methods that readGlobal() came upon. It carries the name alone and asks the service at
// each call, so a function that a script has kept fails as undefined once its name is gone.
void callByName(const Call& call)
{
    Realm::callback(call.GetIsolate(), [&](Realm& realm) {
        callGlobal(realm, Utf16(FromV8(realm.isolate(), call.Data().As<v8::String>())), call);
    });
}

// Empty for a name that the service does not know. A root object is declared with its type as its id.
v8::Local<v8::Value> readGlobal(Realm& realm, const char16_t* name, int declaredId)
{
    JSApiCall record;
    MemberKind kind = MemberKind::ReadOnly;
    if (!realm.runtime().service().GetGlobal(realm.project(), name, &record.result, &kind, &record.resultType,
                                             &record.error))
        return {};
    CheckOutcome(realm, S_OK, name, record.error);

    // Each read makes a new function, so two reads of the same name do not compare equal.
    if (kind == MemberKind::Method)
        return Check(v8::Function::New(realm.context(), callByName, ToV8(realm.isolate(), name)));
    // Only an object whose actual type is the root type it was declared with is wrapped as a root;
    // anything else is converted like an ordinary value.
    if (record.result.vt == VT_UNKNOWN && declaredId >= ScriptType::FirstRoot
        && declaredId == record.resultType.typeId)
        return realm.objects().wrapRoot(record.result, record.resultType);
    return ToScript(realm, record.result, record.resultType);
}

void getDeclared(const Call& call)
{
    Realm::callback(call.GetIsolate(), [&](Realm& realm) {
        const Member& member = DataOf<Member>(call);
        call.GetReturnValue().Set(readGlobal(realm, member.name.c_str(), member.id));
    });
}

void setDeclared(const Call& call)
{
    Realm::callback(call.GetIsolate(), [&](Realm& realm) {
        const char16_t* const name = DataOf<Member>(call).name.c_str();
        KJSVariant value = ToNative(realm, call[0]);
        JSApiArguments arguments{1, &value};
        KJSVariant error;
        // Each declared name that is not a method has this setter, and the service decides whether
        // it can be written. A refusal becomes an error, where an accessor without a setter would
        // ignore the assignment in sloppy code.
        const bool written = realm.runtime().service().SetGlobal(realm.project(), name, &arguments, &error);
        CheckOutcome(realm, written ? S_OK : ScriptError::ReadOnly, name, error);
    });
}

// A guard's call: (number) as its condition begins, (number, exception) when it throws, (-number) as it ends.
void reportCondition(const Call& call)
{
    Realm::callback(call.GetIsolate(), [&](Realm& realm) {
        BreakpointConditions& conditions = realm.runtime().inspector().conditions();
        const std::int32_t number = call[0]->Int32Value(realm.context()).FromMaybe(0);
        // The number of arguments decides, not the exception's value, since a condition may throw
        // undefined.
        if (call.Length() > 1)
            conditions.report(realm.isolate(), number, call[1]);
        else if (number > 0)
            conditions.begin(realm.isolate(), number);
        else
            conditions.finish(realm.isolate());
    });
}

// The names that come and go with a project's forms and its document's controls, and that of the function of
// breakpoints' guards, which is listed nowhere.
void getUndeclared(v8::Local<v8::Name> name, const v8::PropertyCallbackInfo<v8::Value>& access)
{
    // V8 also looks names up while it makes a context.
    if (!Realm::current(access.GetIsolate()))
        return;
    Realm::callback(access.GetIsolate(), [&](Realm& realm) {
        const QString text = FromV8(realm.isolate(), name.As<v8::String>());
        // Tested before the service is asked, so the guards' function does not depend on what the
        // service knows.
        if (text == realm.runtime().inspector().conditions().reporterName()) {
            return access.GetReturnValue().Set(Check(
                v8::Function::New(realm.context(), reportCondition, {}, 2, v8::ConstructorBehavior::kThrow)));
        }
        const auto value = readGlobal(realm, Utf16(text), kNoTypeId);
        // With no value set, V8 goes on as if there were no interceptor: an unknown name is a
        // ReferenceError, and typeof gives "undefined".
        if (!value.IsEmpty())
            access.GetReturnValue().Set(value);
    });
}

} // namespace

v8::Local<v8::ObjectTemplate> Globals::shape()
{
    v8::Isolate* const isolate = m_runtime.isolate();
    // Built on the first call and reused for later realms, so the service lists its names once.
    if (m_shape.IsEmpty()) {
        const v8::Local<v8::FunctionTemplate> project = v8::FunctionTemplate::New(isolate);
        // Symbols pass the interceptor by, which is what lets getUndeclared() treat the name as a
        // string.
        project->PrototypeTemplate()->SetHandler(
            v8::NamedPropertyHandlerConfiguration(getUndeclared, nullptr, nullptr, nullptr, nullptr, {},
                                                  v8::PropertyHandlerFlags::kOnlyInterceptStrings));
        const v8::Local<v8::FunctionTemplate> global = v8::FunctionTemplate::New(isolate);
        // Puts the interceptor behind the declared names, so that reading one of those does not go
        // through it.
        global->Inherit(project);
        declare(global->PrototypeTemplate());
        m_shape.Reset(isolate, global->InstanceTemplate());
    }
    return m_shape.Get(isolate);
}

void Globals::declare(v8::Local<v8::ObjectTemplate> names)
{
    v8::Isolate* const isolate = m_runtime.isolate();
    m_runtime.service().EnumGlobals(nullptr, &m_members);
    // Each External holds the address of an element of m_members, so the list must not change or
    // move while the template or a realm made from it is in use.
    for (Member& member : m_members) {
        const auto function = [&](v8::FunctionCallback callback) {
            return v8::FunctionTemplate::New(isolate, callback, v8::External::New(isolate, &member), {}, 0,
                                             v8::ConstructorBehavior::kThrow);
        };
        const v8::Local<v8::String> name = ToV8Name(isolate, member.name);
        // DontEnum keeps the names out of for-in loops and still lets a script assign to them.
        if (member.kind == MemberKind::Method)
            names->Set(name, function(callDeclared), v8::DontEnum);
        else
            names->SetAccessorProperty(name, function(getDeclared), function(setDeclared), v8::DontEnum);
    }

    IZYBCtorContainer* const constructors = m_runtime.service().GetCtorContainer();
    for (std::size_t index = 0; index < constructors->Count(); ++index) {
        const JSConstructor& constructor = *constructors->GetAt(index);
        const ObjectType& type =
            m_runtime.types().typeOf({constructor.getProperties, constructor.typeId}, nullptr);
        // The value is a template, from which V8 makes a separate constructor for each context.
        names->Set(ToV8Name(isolate, constructor.name), type.shape.Get(isolate), v8::DontEnum);
    }
}
