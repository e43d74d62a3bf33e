/*
 * Appends each declaration to a vector, ignoring the ids and flags passed in, and later turns the
 * vector into hints.
 */
#include "script/property_hints_list.h"

IJSPropertyInfo* KJSPropertyHintsList::AddProperty(const char16_t* name, MemberKind kind, int, int)
{
    // The info is held by pointer, so the returned address stays good when the vector grows and
    // moves its entries.
    m_entries.push_back({std::make_unique<KJSPropertyInfo>(), kind, QStringView(name).toString()});
    return m_entries.back().info.get();
}

IJSPropertyInfo* KJSPropertyHintsList::AddPropertyEx(const char16_t* name, MemberKind kind, int id, int flags)
{
    return AddProperty(name, kind, id, flags);
}

HRESULT KJSPropertyHintsList::AddValue(const char16_t* name, MemberKind kind, int, int)
{
    m_entries.push_back({nullptr, kind, QStringView(name).toString()});
    return S_OK;
}

std::vector<KJSPropertyHintsList::Hint> KJSPropertyHintsList::hints() const
{
    std::vector<Hint> hints;
    hints.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        // Taken before the push, so the third entry gets id 2.
        const int position = static_cast<int>(hints.size());
        hints.push_back(
            {entry.name, {entry.info ? entry.info->signature() : JSSignature(), entry.kind, position}});
    }
    return hints;
}
