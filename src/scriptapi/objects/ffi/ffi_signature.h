#pragma once

// How a script describes a native function: by the names of a calling convention and of types.

#include <zodar/member_table.h>

#include <ffi.h>
#include <optional>
#include <vector>

enum class FfiTypeCode : std::int32_t {
    Void,
    Bool,
    Int8,
    Int16,
    Int32,
    Int64,
    UInt8,
    UInt16,
    UInt32,
    UInt64,
    Float,
    Double,
    Pointer,
    String,
    U16String,
};

struct KFfiType
{
    FfiTypeCode code = FfiTypeCode::Void;
    ffi_type* layout = &ffi_type_void;
};

std::optional<FfiTypeCode> ParseFfiType(QStringView name);
KFfiType FfiTypeOf(FfiTypeCode code);
// The system has one convention, and every known name means it.
std::optional<ffi_abi> ParseFfiAbi(QStringView name);

inline constexpr ParamRow kAbiParam{VT_BSTR, u"ABI"};
inline constexpr ParamRow kReturnTypeParam{VT_BSTR, u"ReturnType"};
inline constexpr ParamRow kArgumentTypesParam{VT_VARIANT, u"ArgumentTypeList"};

// The values of those three parameters, which always travel together.
struct KFfiDeclaration
{
    // From three arguments, beginning at `first`. Nothing when the list is neither an array nor undefined.
    static std::optional<KFfiDeclaration> from(const JSApiArguments& arguments, int first);

    QStringView abi;
    QStringView returnType;
    const SAFEARRAY* argumentTypes = nullptr; // of variants; null for none
};

// A call interface, and the types that it points into.
class KFfiSignature
{
public:
    KFfiSignature() = default;
    KFfiSignature(const KFfiSignature&) = delete;
    KFfiSignature& operator=(const KFfiSignature&) = delete;

    // Once. Reports a bad argument type before a bad return type, and both before a bad convention.
    HRESULT prepare(const KFfiDeclaration& declaration);

    ffi_cif* callInterface() { return &m_callInterface; }
    KFfiType returnType() const { return m_returnType; }
    const std::vector<KFfiType>& argumentTypes() const { return m_argumentTypes; }

private:
    ffi_cif m_callInterface{};
    KFfiType m_returnType;
    std::vector<KFfiType> m_argumentTypes;
    std::vector<ffi_type*> m_argumentLayouts;
};

HRESULT FfiStatusToResult(ffi_status status);
