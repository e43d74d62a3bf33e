#pragma once

#include "scriptapi/objects/method_call.h"

#include <com/com_ptr.h>

// A native address in a script's hands.
struct IJSPointer : IUnknown
{
    static constexpr IID kIid{"1700A912-3646-11F0-A354-8332E702C5EC"};

    virtual void* GetAddress() = 0;
};

// "FfiPointer". It only names an address, and neither owns nor bounds the memory there.
class KFfiPointer : public IJSPointer
{
public:
    static ComPtr<KFfiPointer> Create(void* address);
    static void GetProperties(void* object, const JSContextEnv& context, JSApiGetter& getter,
                              JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    void* GetAddress() override { return m_address; }

protected:
    explicit KFfiPointer(void* address) : m_address(address) {}

private:
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                       JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                                       KJSVariant& error);

    void* const m_address;
};

// Makes a new pointer object the call's result.
HRESULT ReturnPointer(const KMethodCall& call, void* address);

// Wraps around; the sum need not lie in any object.
void* OffsetAddress(void* address, std::int64_t offset);

// Null, or what an offset made of null: the first page is never mapped.
bool IsNullAddress(const void* address);
