#include "scriptapi/core/argument_check.h"

#include "scriptapi/core/error_text.h"

namespace {

QString nameOf(const JSParameter& parameter)
{
    return KJSVariant(parameter.name).ToQString();
}

bool fits(KJSVariant& argument, const JSParameter& parameter)
{
    return parameter.type == VT_VARIANT || (parameter.option == ParamOption::Optional && IsOmitted(argument))
           || argument.CanCoerceTo(parameter.type);
}

bool refuse(KJSVariant& error, const QString& text)
{
    error.SetString(text);
    return false;
}

bool isOptional(const JSSignature& member, int index)
{
    return index < std::ssize(member.params) && member.params[index].option == ParamOption::Optional;
}

// What JavaScript passes for an argument that it leaves out. Null is a value.
bool isUndefined(const VARIANT& value)
{
    return value.vt == VT_EMPTY;
}

void leaveOutUndefined(const JSSignature& member, JSApiArguments& arguments)
{
    while (arguments.count > 0 && isOptional(member, arguments.count - 1)
           && isUndefined(arguments[arguments.count - 1]))
        --arguments.count;
    for (int index = 0; index < arguments.count; ++index) {
        if (isOptional(member, index) && isUndefined(arguments[index]))
            arguments[index].SetInt(DISP_E_PARAMNOTFOUND, VT_ERROR);
    }
}

} // namespace

bool IsOmitted(const VARIANT& value)
{
    // The low bits of an engine kind are no base type.
    const VARTYPE base = value.vt & VT_TYPEMASK;
    return !IsEngineKind(value.vt) && (base == VT_EMPTY || base == VT_NULL || IsMissingMarker(value));
}

bool CheckArguments(const JSSignature& member, JSApiArguments& arguments, KJSVariant& error)
{
    leaveOutUndefined(member, arguments);
    int position = 0;
    for (const JSParameter& parameter : member.params) {
        const bool given = ++position <= arguments.count;
        if (parameter.option == ParamOption::ParamArray
            || (!given && parameter.option == ParamOption::Optional))
            return true;
        if (!given) {
            const QString text = Translate("Missing Arg%1", "TxZYB_API_ERROR_ARGUMENTSLESS");
            return refuse(error, text.arg(position) + nameOf(parameter));
        }
        if (!fits(arguments[position - 1], parameter)) {
            const QString text = Translate("The Type Of Arg%1(%2) Is Error", "TxZYB_API_ERROR_ARGUMENTSTYPE");
            return refuse(error, text.arg(QString::number(position), nameOf(parameter)));
        }
    }
    if (position > 0 && arguments.count > position)
        return refuse(error, Translate("Too Many Arguments", "TxZYB_API_ERROR_ARGUMENTSMORE"));
    return true;
}
