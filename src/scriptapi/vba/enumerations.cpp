#include "scriptapi/vba/enumerations.h"

#include <zodar/member_table.h>

void DeclareConstants(IJSPropertyList* list, std::span<const char16_t* const> names)
{
    std::vector<MemberRow> rows;
    for (const char16_t* const name : names)
        rows.push_back({name, MemberKind::ReadOnly, rows.size(), VT_I4});
    DeclareMembers(list, rows);
}
