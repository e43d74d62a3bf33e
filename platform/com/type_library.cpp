/*
 * Serves type descriptions held in memory through the type information interfaces. The library
 * owns the descriptions, and each KTypeInfo is a view of one of them that keeps the library alive.
 * To follow a class to an interface, a caller passes an index to GetRefTypeOfImplType and the
 * resulting handle to GetRefTypeInfo, which looks it up in the same library.
 */
#include <com/type_library.h>

#include <suite/com_object.h>

namespace {

class KTypeInfo : public ITypeInfo
{
public:
    KTypeInfo(ITypeLib* library, const TypeDescription& type) : m_library(library), m_type(type) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<ITypeInfo>(this, iid, object);
    }

    HRESULT GetTypeAttr(TYPEATTR* attributes) override
    {
        *attributes = {m_type.guid, m_type.kind, static_cast<std::uint32_t>(m_type.interfaces.size())};
        return S_OK;
    }

    HRESULT GetRefTypeOfImplType(std::uint32_t index, HREFTYPE* reference) override
    {
        if (index >= m_type.interfaces.size())
            return DISP_E_BADINDEX;
        *reference = m_type.interfaces[index].type;
        return S_OK;
    }

    HRESULT GetImplTypeFlags(std::uint32_t index, int* flags) override
    {
        if (index >= m_type.interfaces.size())
            return DISP_E_BADINDEX;
        *flags = m_type.interfaces[index].flags;
        return S_OK;
    }

    // MEMBERID_NIL is -1, so with three members the valid ids run from -1 to 2.
    HRESULT GetDocumentation(MEMBERID member, BSTR* name) override
    {
        if (member < MEMBERID_NIL || member >= m_type.members.size())
            return DISP_E_BADINDEX;
        *name = MakeBstr(member == MEMBERID_NIL ? m_type.name : m_type.members[member]).release();
        return *name ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** info) override
    {
        // A handle is simply an index into the library, which also does the range check.
        return m_library->GetTypeInfo(reference, info);
    }

    HRESULT GetContainingTypeLib(ITypeLib** library) override
    {
        *library = ComPtr(m_library).detach();
        return S_OK;
    }

private:
    ComPtr<ITypeLib> m_library; // owns the description
    // Refers into the library's vector, and is valid only because `m_library` holds that library.
    const TypeDescription& m_type;
};

class KTypeLibrary : public ITypeLib
{
public:
    explicit KTypeLibrary(std::vector<TypeDescription> types) : m_types(std::move(types)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<ITypeLib>(this, iid, object);
    }

    std::uint32_t GetTypeInfoCount() override { return static_cast<std::uint32_t>(m_types.size()); }

    // Makes a new object on each call, so two pointers for the same type differ. The library keeps
    // none of them, which avoids a cycle of references.
    HRESULT GetTypeInfo(std::uint32_t index, ITypeInfo** info) override
    {
        if (index >= m_types.size())
            return DISP_E_BADINDEX;
        *info = nubo::KComObject<KTypeInfo>::Create(this, m_types[index]).detach();
        return S_OK;
    }

private:
    // Must stay unchanged after construction: a reallocation would leave the references in
    // KTypeInfo dangling.
    const std::vector<TypeDescription> m_types;
};

} // namespace

ComPtr<ITypeLib> CreateTypeLibrary(std::vector<TypeDescription> types)
{
    return nubo::KComObject<KTypeLibrary>::Create(std::move(types));
}
