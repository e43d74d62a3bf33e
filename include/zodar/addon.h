#pragma once

// All that the author of a native add-on needs. An add-on is a shared library that exports
// GetJsAddonModule(); examples/addon has one. A macro reaches it with CreateObject("NAME") or
// CreateObject("NAME.Anything") once qel/jsaddons/binary/QELNativeX.conf, below the home folder, has
//
//     [NAME]
//     path=/full/path/of/the/library.so
//     inproc=true
//
// Without `inproc` it runs in a process of its own, so that its crash is no more than an error in the macro.
// It then exchanges plain values, arrays and its own objects only.

#include <com/safe_array.h>

// The arguments of one call, lent. An add-on's object arrives as VT_BYREF with its IJsAddonObject in `byref`.
struct IJSArgumentList
{
    virtual std::uint32_t Count() = 0;
    // Null past the last.
    virtual VARIANT* Item(std::uint32_t index) = 0;

protected:
    ~IJSArgumentList() = default;
};

enum class AddonMemberKind : std::int32_t { Method = 0, Getter = 1, Setter = 2 };

// `object` is the IJsAddonObject. The caller owns what is left in `result`; an object is returned as VT_VOID
// with one reference to its IJsAddonObject in `byref`. A failure is an error in the macro.
using AddonCallback = HRESULT (*)(void* object, AddonMemberKind kind, void* userData,
                                  IJSArgumentList* arguments, VARIANT* result);

struct AddonArgument
{
    std::int32_t type = VT_VARIANT; // the argument is converted to it
    std::int32_t option = 0;        // 0 required, 1 optional, 2 this and all the rest, as they are
    std::int32_t reserved[2] = {};
};

struct IQELJSObjectTypeBase
{
    // `name` is not copied. A getter and a setter are one property when their names are the same pointer.
    virtual HRESULT AddMember(const char16_t* name, AddonMemberKind kind, int valueType,
                              AddonCallback callback, void* userData, int argumentCount,
                              const AddonArgument* arguments) = 0;

protected:
    ~IQELJSObjectTypeBase() = default;
};

// The member table of one type of object. It belongs to the caller of Describe().
struct IQELJSObjectType : IQELJSObjectTypeBase
{
    virtual ~IQELJSObjectType() = default;
};

struct IJsAddonObject
{
    // Called for the first object of each type.
    virtual void Describe(IQELJSObjectType* type) = 0;
    // The same for all objects of this add-on that have the same members.
    virtual std::int32_t GetTypeKey() = 0;
    // Gives back one reference.
    virtual void Release() = 0;

protected:
    ~IJsAddonObject() = default;
};

struct IJsAddonModule
{
    // What CreateObject answers: one reference to a new or a shared object, or null.
    virtual IJsAddonObject* GetRootObject() = 0;

protected:
    ~IJsAddonModule() = default;
};

// The module lives as long as the process.
extern "C" ZODAR_API IJsAddonModule* GetJsAddonModule();
