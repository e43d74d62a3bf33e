#pragma once

// How a script object type declares its members, and how a declaration reads back.

#include <zodar/script_call.h>

#include <vector>

enum class MemberKind : std::int32_t { Method = 0, ReadOnly = 1, ReadWrite = 2 };

enum class ParamOption : std::int32_t {
    Required = 0,
    Optional = 1,
    ParamArray = 2, // takes this and every later argument as it is
};

// For the engine: the member accepts extra arguments, takes an ArrayBuffer as bytes, and gets an options
// object followed by its names and values.
inline constexpr int kMemberFlagLooseArguments = 128;

// Builds the description of one member. It belongs to the list that handed it out.
struct IJSPropertyInfo
{
    virtual ~IJSPropertyInfo() = default;
    virtual HRESULT AddParam(VARTYPE type, const char16_t* name, ParamOption option) = 0;
    // The type of the property or of the method's result.
    virtual HRESULT SetType(VARTYPE type) = 0;
    virtual HRESULT AddParamEx(VARTYPE type, int typeId, const char16_t* name, ParamOption option) = 0;
    // Sets the type and leaves the type id as it is.
    virtual HRESULT SetTypeId(VARTYPE type, int ignored) = 0;
    virtual HRESULT SetTypeEx(VARTYPE type, int typeId) = 0;
    virtual HRESULT Clear() = 0;
    // The result is an object with these members. `name` is not copied.
    virtual HRESULT AddReturnType(VARTYPE type, const char16_t* name) = 0;
    virtual HRESULT AddReturnTypeEx(VARTYPE type, int typeId, const char16_t* name) = 0;
};

// The descriptions that AddProperty and AddPropertyEx answer belong to the list: fill one in before the next
// member is added.
struct IJSPropertyList
{
    // Null when the list refuses the name because it has it already.
    virtual IJSPropertyInfo* AddProperty(const char16_t* name, MemberKind kind, int id, int flags) = 0;
    // Never refuses.
    virtual IJSPropertyInfo* AddPropertyEx(const char16_t* name, MemberKind kind, int id, int flags) = 0;
    // A member without a description.
    virtual HRESULT AddValue(const char16_t* name, MemberKind kind, int id, int flags) = 0;
    virtual int GetCount(int) { return 0; }
    virtual HRESULT Reserved4(int, int, int, int, int) { return E_FAIL; }
    virtual HRESULT Reserved5(int, int) { return E_FAIL; }

protected:
    ~IJSPropertyList() = default;
};

struct JSParameter
{
    VARTYPE type = VT_EMPTY; // VT_VARIANT accepts any value, VT_SAFEARRAY any array
    KJSVariant name;
    ParamOption option = ParamOption::Required;
    int typeId = kNoTypeId;
};

struct JSNamedResult
{
    const char16_t* name = nullptr;
    VARTYPE type = VT_EMPTY;
    int typeId = kNoTypeId;
};

// All that an IJSPropertyInfo was told.
struct JSSignature
{
    std::vector<JSParameter> params;
    std::vector<JSNamedResult> returns;
    VARTYPE type = VT_EMPTY;
    int typeId = kNoTypeId;
};

struct JSMemberDescription : JSSignature
{
    MemberKind kind = MemberKind::Method;
    int id = 0;
};

// The one implementation of IJSPropertyInfo.
class ZODAR_API KJSPropertyInfo final : public IJSPropertyInfo
{
public:
    HRESULT AddParam(VARTYPE type, const char16_t* name, ParamOption option) override;
    HRESULT SetType(VARTYPE type) override;
    HRESULT AddParamEx(VARTYPE type, int typeId, const char16_t* name, ParamOption option) override;
    HRESULT SetTypeId(VARTYPE type, int ignored) override;
    HRESULT SetTypeEx(VARTYPE type, int typeId) override;
    HRESULT Clear() override;
    HRESULT AddReturnType(VARTYPE type, const char16_t* name) override;
    HRESULT AddReturnTypeEx(VARTYPE type, int typeId, const char16_t* name) override;

    const JSSignature& signature() const { return m_signature; }

private:
    JSSignature m_signature;
};
