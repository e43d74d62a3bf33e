// The script API library of a host that has globals of its own, which Zodar's host has not.

#include <zodar/host_api.h>
#include <zodar/member_table.h>

namespace {

// Each value travels as the plain int id that the getter receives and casts back to Member.
enum class Member { Count, Broken, Add };

// The getter returns this code for Broken, and DescribeError must recognise the same value to give
// it a text.
constexpr HRESULT kHostsOwnError = MakeResult(0x80040001);

// One counter stands behind Count, Add and Initialize, so a change through any of them shows in
// the others.
int count = 0;

void declareGlobals(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter, JSApiMethod& method,
                    IJSPropertyList* members)
{
    static const MemberRow kMembers[] = {
        {u"Count", MemberKind::ReadWrite, Member::Count, VT_I4, {{VT_I4, u"count"}}},
        {u"Broken", MemberKind::ReadOnly, Member::Broken, VT_I4},
        {u"Add", MemberKind::Method, Member::Add, VT_I4, {{VT_I4, u"amount"}}},
        // The library's own come first.
        {u"SLN", MemberKind::Method, Member::Add},
        {u"Platform", MemberKind::ReadOnly, Member::Broken},
    };
    // The result is filled before the status is chosen, so a read of Broken also carries the
    // current count along with its failure.
    getter = [](bool, const JSContextEnv&, int id, void*, KJSVariant& result, JSApiObject*, KJSVariant&) {
        result.SetI4(count);
        return static_cast<Member>(id) == Member::Broken ? kHostsOwnError : S_OK;
    };
    // The id can be ignored because Count is the only ReadWrite row in the table.
    setter = [](const JSContextEnv&, int, void*, KJSVariant& value, KJSVariant&) {
        count = value.lVal;
        return S_OK;
    };
    method = [](bool, const JSContextEnv&, int, void*, JSApiArguments& arguments, KJSVariant& result,
                JSApiObject*, KJSVariant&) {
        // The sum is stored before the sign is looked at: with count 5, an amount of -3 answers
        // E_INVALIDARG and still leaves 2 in count and in the result.
        result.SetI4(count += arguments[0].lVal);
        return arguments[0].lVal < 0 ? E_INVALIDARG : S_OK;
    };
    DeclareMembers(members, kMembers);
}

struct Service final : IJSHostService
{
    void Initialize() override { ++count; }
    void DescribeApplication(JSApiObject*) override {}
    bool DescribeObject(IUnknown*, JSApiObject*) override { return false; }
    JSApiGetProperties GetGlobalProperties() override { return declareGlobals; }
    bool GetTypeInfo(int, JSTypeInfo*) override { return false; }

    void DeclareDocumentGlobals(IKCoreObject*, IJSPropertyList* list) override
    {
        // GetDocumentGlobal must answer for this same name and with the same kind; it returns
        // false for any other name.
        list->AddValue(u"Sheet", MemberKind::ReadOnly, 0, 0);
    }

    bool GetDocumentGlobal(IKCoreObject*, const char16_t* name, KJSVariant* result, MemberKind* kind,
                           JSApiObject*) override
    {
        if (QStringView(name) != u"Sheet")
            return false;
        *result = u"of the document";
        *kind = MemberKind::ReadOnly;
        return true;
    }

    bool DescribeError(HRESULT code, const char16_t* name, KJSVariant* error) override
    {
        // Only the host's own code gets a text, such as "The host cannot read Broken"; for other
        // codes the error stays untouched and the answer is false.
        if (code == kHostsOwnError)
            error->SetString(QString("The host cannot read %1").arg(name));
        return code == kHostsOwnError;
    }
};

} // namespace

IJSHostService* InitJsApiHostService(IKCoreObject*)
{
    // Built on the first call and shared by all later ones, so every caller gets the same object
    // and must not delete it.
    static Service service;
    return &service;
}
