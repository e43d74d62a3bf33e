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

} // namespace

bool IsOmitted(const VARIANT& value)
{
    // The low bits of an engine kind are no base type.
    const VARTYPE base = value.vt & VT_TYPEMASK;
    return !IsEngineKind(value.vt) && (base == VT_EMPTY || base == VT_NULL || IsMissingMarker(value));
}

bool CheckArguments(const JSSignature& member, JSApiArguments& arguments, KJSVariant& error)
{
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
