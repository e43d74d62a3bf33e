#include "scriptapi/core/error_text.h"

#include <suite/translation.h>
#include <zodar/api_service.h>

namespace {

enum class NameUse { None, QuotedInFront, Placeholder };

struct ErrorRow
{
    HRESULT code;
    const char* key;
    const char* english;
    NameUse nameUse = NameUse::None;
};

constexpr ErrorRow kErrors[] = {
    {ScriptError::NotSupported, "TxZYB_API_ERROR_SET_NOTSUPPORT", "Not support", NameUse::QuotedInFront},
    {ScriptError::ReadOnly, "TxZYB_API_ERROR_SET_READONLY", "Readonly", NameUse::QuotedInFront},
    {ScriptError::BadObject, "TxZYB_API_ERROR_GET_DynOBJECT", "Object error"},
    {ScriptError::UnresolvedModule, "TxZYB_API_ERROR_RESOLVEMODULESPECIFIER",
     "Failed to resolve module_specifier:%1", NameUse::Placeholder},
    {ScriptError::RuntimeError, "TxZYB_API_ERROR_RUNTIMEERROR",
     "Runtime error:\n A problem occurred accessing property(or calling function) %1 of a object.",
     NameUse::Placeholder},
    {ScriptError::FileOpenFailed, "TxZYB_FILE_OPENFAILED", "Open file failed %1", NameUse::Placeholder},
    {ScriptError::WindowTypeUnsupported, "TxZYB_WINDOW_TYPE_UNSUPPORT", "Window Type Does not support"},
    {ScriptError::FunctionUndefined, "TxZYB_FUNCTION_UNDEFINED", "Function or macro is not defined."},
    {ScriptError::BadEventDefinition, nullptr, "Event or Object Define ERROR"},
    {ScriptError::LibraryNotFound, nullptr, "Library not found"},
    {ScriptError::LibraryDenied, nullptr, "Permission denied to load this library"},
    {ScriptError::LibraryLoadFailed, nullptr, "Failed to load library"},
    {ScriptError::SymbolNotFound, nullptr, "Function symbol not found"},
    {ScriptError::UnsupportedAbi, nullptr, "Unsupported ABI"},
    {ScriptError::UnknownPrimaryType, nullptr, "Unknown primary type"},
    {ScriptError::NotARegularFile, "TxZYB_FILE_NOTREGULAR",
     "%1 takes regular files only, not a pipe, a socket or a device", NameUse::Placeholder},
    {ScriptError::ImportFileMissing, "TxZYB_FILE_IMPORTERRORWARNINGMSG_FILE",
     "ImportModule file not exist %1", NameUse::Placeholder},
    {ScriptError::NullCoreObject, "TxZYB_API_ERROR_NULLCOREOBJECT", "CoreObject is NULL"},
};

} // namespace

QString Translate(const char* english, const char* key)
{
    return QStringView(vrx::kCachedTr("zodar", english, key)).toString();
}

std::optional<QString> ScriptErrorText(HRESULT code, QStringView name)
{
    const ErrorRow* const row = std::ranges::find(kErrors, code, &ErrorRow::code);
    if (row == std::end(kErrors))
        return std::nullopt;

    const QString text = Translate(row->english, row->key);
    if (row->nameUse == NameUse::QuotedInFront)
        return u'"' + name.toString() + u'"' + text;
    return row->nameUse == NameUse::Placeholder ? text.arg(name) : text;
}

QString GeneralErrorText()
{
    return Translate("Function excute faild", "TxZYB_API_ERROR_FUNCTIONEXCUTEFAILD");
}
