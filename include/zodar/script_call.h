#pragma once

// The records and callbacks by which the engine calls global functions and the members of script objects.
// A callback answers a negative status for a failure, and may leave a text for the script in `error`.

#include <zodar/script_value.h>

struct IJSPropertyList;
struct IZYB;

// A script type id that names no type.
inline constexpr int kNoTypeId = -1;

// Filled by the engine and passed on unchanged. The library's own calls pass it as constructed.
struct JSContextEnv
{
    std::int32_t typeId = kNoTypeId; // of the object
    std::int32_t reserved[3] = {0, -1, -1};
};

// The arguments of one call, in the script's order. The callee may convert them in place.
struct JSApiArguments
{
    KJSVariant& operator[](int index) const { return values[index]; }
    KJSVariant* begin() const { return values; }
    KJSVariant* end() const { return values + count; }

    std::int32_t count = 0;
    KJSVariant* values = nullptr;
};

struct JSApiObject;

using JSApiGetter = HRESULT (*)(bool, const JSContextEnv& context, int memberId, void* object,
                                KJSVariant& result, JSApiObject* resultType, KJSVariant& error);
using JSApiSetter = HRESULT (*)(const JSContextEnv& context, int memberId, void* object, KJSVariant& value,
                                KJSVariant& error);
using JSApiMethod = HRESULT (*)(bool, const JSContextEnv& context, int memberId, void* object,
                                JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                                KJSVariant& error);
// Hands out a type's three callbacks, each of which may be null, and declares its members. `object` is null
// when only the type's shape is wanted.
using JSApiGetProperties = void (*)(void* object, const JSContextEnv& context, JSApiGetter& getter,
                                    JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

// The type of an object result.
struct JSApiObject
{
    JSApiGetProperties getProperties = nullptr;
    std::int32_t typeId = kNoTypeId;
};

// One call of a global function or of a constructor.
struct JSApiCall
{
    KJSVariant result;
    JSApiObject resultType;
    KJSVariant error;
    const char16_t* name = nullptr;
    JSApiArguments arguments;
    IZYB* ide = nullptr;
};

using JSGlobalFunction = HRESULT (*)(JSApiCall* call);
