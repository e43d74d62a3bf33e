#pragma once

#include "scriptapi/core/argument_check.h"

#include <zodar/script_call.h>

// The arguments and the outcome of one method callback. Each return… sets the result and answers S_OK.
struct KMethodCall
{
    // Whether the argument was given, and is neither undefined nor null.
    bool has(int index) const { return index < arguments.count && !IsOmitted(arguments[index]); }

    // Empty for an argument that is missing or cannot become text.
    QStringView text(int index) const { return has(index) ? arguments[index].ToStringView() : QStringView(); }

    HRESULT returnBool(bool value) const
    {
        result.SetBool(value);
        return S_OK;
    }

    HRESULT returnText(QStringView value) const
    {
        result.SetString(value);
        return S_OK;
    }

    HRESULT returnObject(IUnknown* object, const JSApiObject& type) const
    {
        result.SetObject(object);
        if (resultType)
            *resultType = type;
        return S_OK;
    }

    JSApiArguments& arguments;
    KJSVariant& result;
    JSApiObject* resultType;
    KJSVariant& error;
};

// The object of a member callback, which scripts hold as an IUnknown.
template <class Object>
Object& ObjectAs(void* object)
{
    return static_cast<Object&>(*static_cast<IUnknown*>(object));
}
