// A native add-on: a counter with a value, methods that take and return objects, and two ways to go wrong.
// counter.js, beside this file, says how to register it.

#include <zodar/addon.h>

#include <cstdlib>

namespace {

class Counter final : public IJsAddonObject
{
public:
    explicit Counter(double value) : m_value(value) {}

    void Describe(IQELJSObjectType* type) override
    {
        using enum AddonMemberKind;
        static constexpr char16_t kValue[] = u"Value";
        const AddonArgument number{VT_R8};
        const AddonArgument anything{VT_VARIANT};

        type->AddMember(kValue, Getter, VT_R8, callback<&Counter::getValue>, nullptr, 0, nullptr);
        type->AddMember(kValue, Setter, VT_R8, callback<&Counter::setValue>, nullptr, 1, &number);
        type->AddMember(u"Add", Method, VT_R8, callback<&Counter::add>, nullptr, 1, &anything);
        type->AddMember(u"Clone", Method, VT_UNKNOWN, callback<&Counter::clone>, nullptr, 0, nullptr);
        type->AddMember(u"Echo", Method, VT_VARIANT, callback<&Counter::echo>, nullptr, 1, &anything);
        type->AddMember(u"Crash", Method, VT_EMPTY, callback<&Counter::crash>, nullptr, 0, nullptr);
    }

    std::int32_t GetTypeKey() override { return 1; }
    // No counter is handed out twice, so each has one reference.
    void Release() override { delete this; }

private:
    template <auto member>
    static HRESULT callback(void* object, AddonMemberKind, void*, IJSArgumentList* arguments, VARIANT* result)
    {
        auto* const self = static_cast<Counter*>(static_cast<IJsAddonObject*>(object));
        return (self->*member)(arguments->Item(0), *result);
    }

    HRESULT getValue(const VARIANT*, VARIANT& result)
    {
        result.vt = VT_R8;
        result.dblVal = m_value;
        return S_OK;
    }

    HRESULT setValue(const VARIANT* value, VARIANT&)
    {
        m_value = value->dblVal;
        return S_OK;
    }

    // Takes a number or another counter, and fails for anything else.
    HRESULT add(const VARIANT* amount, VARIANT& result)
    {
        VARIANT number;
        if (amount->vt == VT_BYREF) {
            const auto* const other = dynamic_cast<Counter*>(static_cast<IJsAddonObject*>(amount->byref));
            if (!other)
                return DISP_E_TYPEMISMATCH;
            number.dblVal = other->m_value;
        } else if (const HRESULT status = VariantChangeType(&number, amount, VT_R8); FAILED(status)) {
            return status;
        }
        m_value += number.dblVal;
        return getValue(nullptr, result);
    }

    HRESULT clone(const VARIANT*, VARIANT& result)
    {
        result.vt = VT_VOID;
        result.byref = static_cast<IJsAddonObject*>(new Counter(m_value));
        return S_OK;
    }

    HRESULT echo(const VARIANT* value, VARIANT& result)
    {
        const bool isObject = value->vt == VT_BYREF || (value->vt & VT_RESERVED);
        return isObject ? DISP_E_TYPEMISMATCH : VariantCopyInd(&result, value);
    }

    // In a process of its own, this costs the macro an error. With inproc=true it ends the application.
    HRESULT crash(const VARIANT*, VARIANT&) { std::abort(); }

    double m_value;
};

struct Module final : IJsAddonModule
{
    IJsAddonObject* GetRootObject() override { return new Counter(0); }
};

} // namespace

IJsAddonModule* GetJsAddonModule()
{
    static Module module;
    return &module;
}
