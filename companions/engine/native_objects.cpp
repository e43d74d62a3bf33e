/*
 * Ties native objects to the script objects that stand for them. wrap() looks for a live binding
 * of the object and type, and otherwise creates a script object and has adopt() bind it. The
 * binding keeps the native object referenced and lets it call handlers on the script object
 * through Invoke. When V8 collects a script object, its binding moves from the live map to a list
 * that is released later, outside the garbage collection.
 */
#include "native_objects.h"

#include "arguments.h"
#include "realm.h"

#include <zodar/script_object.h>

// The tie between a script object and a native one.
class NativeObjects::Binding final : public IJSDispatch
{
public:
    Binding(NativeObjects& owner, v8::Local<v8::Object> scriptObject, const VARIANT& value, int typeId)
        : m_owner(owner), m_scriptObject(owner.m_realm.isolate(), scriptObject), m_typeId(typeId),
          m_holder(Query<IKJSDispatchHolder>(value.punkVal))
    {
        VariantCopy(&m_value, &value);
        // valueAt() reads this field back, so the object's template must provide at least one
        // internal field.
        scriptObject->SetAlignedPointerInInternalField(0, this);
        // Starts weak: the binding alone does not keep the script object alive until the native
        // side calls SetWeak(false).
        m_scriptObject.SetWeak(this, onCollected, v8::WeakCallbackType::kParameter);
        if (m_holder)
            m_holder->SetDispatch(owner.m_realm.project(), this);
    }

    ~Binding() { disconnect(); }

    HRESULT Invoke(const char16_t* name, VARIANT* arguments, int count, VARIANT* result) override;

    void SetWeak(bool weak) override
    {
        // Repeated calls with the same state return here, so the held count changes once for each
        // real switch.
        if (m_scriptObject.IsEmpty() || m_scriptObject.IsWeak() == weak)
            return;
        if (weak) {
            m_scriptObject.SetWeak(this, onCollected, v8::WeakCallbackType::kParameter);
            --m_owner.m_heldCount;
        } else {
            m_scriptObject.ClearWeak();
            ++m_owner.m_heldCount;
        }
    }

    void disconnect()
    {
        // The holder is moved out first, so a second call, such as the destructor's after an
        // explicit disconnect, finds nothing to do.
        if (const ComPtr<IKJSDispatchHolder> holder = std::move(m_holder))
            holder->SetDispatch(nullptr, nullptr);
    }

    const VARIANT& value() const { return m_value; }
    int typeId() const { return m_typeId; }
    v8::Local<v8::Object> scriptObject() const { return m_scriptObject.Get(m_owner.m_realm.isolate()); }

private:
    // V8 requires the handle to be reset here and allows no other calls into it, so the native
    // object must not be released yet. One native object may have several bindings, hence the walk
    // to the entry that is this one.
    static void onCollected(const v8::WeakCallbackInfo<Binding>& info)
    {
        Binding* const self = info.GetParameter();
        self->m_scriptObject.Reset();
        auto entry = self->m_owner.m_live.equal_range(self->m_value.punkVal).first;
        while (entry->second.get() != self)
            ++entry;
        self->m_owner.m_collected.push_back(std::move(self->m_owner.m_live.extract(entry).mapped()));
    }

    NativeObjects& m_owner;
    v8::Global<v8::Object> m_scriptObject;
    // Its reference keeps the native object alive, and with it the pointer that serves as key in
    // the live map.
    ScopedVariant m_value;
    int m_typeId;
    ComPtr<IKJSDispatchHolder> m_holder;
};

// Returns S_OK if a handler was called, S_FALSE if the property is not a function, and E_FAIL if
// the script object is gone or the run failed.
HRESULT NativeObjects::Binding::Invoke(const char16_t* name, VARIANT* arguments, int count, VARIANT* result)
{
    if (m_scriptObject.IsEmpty())
        return E_FAIL;
    // The call may end this object; nothing below touches it afterwards.
    const std::shared_ptr<Realm> realm = m_owner.m_realm.shared_from_this();
    const IsolateScope scope(realm->isolate());
    const v8::Local<v8::Object> receiver = scriptObject();
    // Anything else is called from the middle of a script, which promise jobs must not overtake.
    const bool isEvent = !m_scriptObject.IsWeak();

    HRESULT status = S_FALSE;
    const bool succeeded = realm->run(nullptr, [&] {
        const auto handler = Check(receiver->Get(realm->context(), ToV8Name(realm->isolate(), name)));
        if (!handler->IsFunction())
            return;
        const auto value = CallScript(*realm, handler.As<v8::Function>(), receiver, arguments, count);
        if (result)
            ToNative(*realm, value).MoveToVariant(result);
        if (isEvent)
            realm->runtime().runJobs();
        status = S_OK;
    });

    // No caller is prepared for the exception that the engine's other operations throw.
    if (realm->runtime().takeHeapExhausted()) {
        const ComPtr<IKJSIDE> ide = Query<IKJSIDE>(&realm->runtime().ide());
        ide->SetExecutionDisabled(true);
        ide->CheckExecutionDisabled();
    }
    return succeeded ? status : E_FAIL;
}

NativeObjects::NativeObjects(Realm& realm) : m_realm(realm) {}

// Releasing one object must not make another call into a realm that is going.
NativeObjects::~NativeObjects()
{
    for (const auto& [object, binding] : m_live)
        binding->disconnect();
    releaseCollected();
    // Each entry leaves the map before its binding is destroyed, so a release that comes back here
    // finds the map intact.
    while (!m_live.empty())
        m_live.extract(m_live.begin());
}

v8::Local<v8::Value> NativeObjects::wrap(const VARIANT& value, JSApiObject type)
{
    IUnknown* const object = value.punkVal;
    const bool isTyped = type.getProperties || type.typeId != kNoTypeId;
    if (!object && !isTyped)
        return v8::Null(m_realm.isolate());

    // One object may have several types, as the root has as Debug and as Console.
    for (auto [entry, end] = m_live.equal_range(object); entry != end; ++entry) {
        // A request without a type id takes the first binding of the object, whatever its type.
        if (type.typeId == kNoTypeId || type.typeId == entry->second->typeId())
            return entry->second->scriptObject();
    }

    if (!type.getProperties) {
        KJSVariant untyped;
        untyped.CopyValue(value);
        // The type is this method's own copy, so what the service changes in it reaches typeOf()
        // and adopt() but not the caller.
        m_realm.runtime().service().WrapObject(&untyped, &type);
    }
    const auto shape = m_realm.runtime().types().typeOf(type, object).shape.Get(m_realm.isolate());
    const v8::Local<v8::Object> scriptObject =
        Check(shape->InstanceTemplate()->NewInstance(m_realm.context()));
    adopt(scriptObject, value, type.typeId);
    return scriptObject;
}

v8::Local<v8::Value> NativeObjects::wrapRoot(const KJSVariant& value, JSApiObject type)
{
    // The first value given for a type id is kept and used from then on; a later one for the same
    // id is ignored.
    return wrap(m_roots.try_emplace(type.typeId, value).first->second, type);
}

void NativeObjects::adopt(v8::Local<v8::Object> scriptObject, const VARIANT& value, int typeId)
{
    // First, so that an earlier script object of the same native one does not disconnect the new one.
    releaseCollected();
    m_live.emplace(value.punkVal, std::make_unique<Binding>(*this, scriptObject, value, typeId));
}

// Only for objects that a Binding was made for: the field is cast without a check. The reference
// lives as long as that binding.
const VARIANT& NativeObjects::valueAt(v8::Local<v8::Object> scriptObject)
{
    return static_cast<Binding*>(scriptObject->GetAlignedPointerFromInternalField(0))->value();
}

// The list is emptied before its bindings are destroyed at the end of the scope, so a nested call
// does not meet them again.
void NativeObjects::releaseCollected()
{
    // A release may come back here.
    const auto collected = std::exchange(m_collected, {});
}
