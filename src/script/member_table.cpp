/*
 * Feeds a table of member rows into whichever property list the caller passes; rows without a type
 * become plain values.
 */
#include <zodar/member_table.h>

void DeclareMembers(IJSPropertyList* list, std::span<const MemberRow> rows, int flags)
{
    if (!list)
        return;
    for (const MemberRow& row : rows) {
        if (!row.type) {
            list->AddValue(row.name, row.kind, row.id.value, flags);
        } else if (IJSPropertyInfo* const info = list->AddProperty(row.name, row.kind, row.id.value, flags)) {
            // Reached only when the list gave an info object; it may give null for a name it
            // already has, and the row's signature is then skipped.
            for (const ParamRow& param : row.params)
                info->AddParamEx(param.type.type, param.type.typeId, param.name, param.option);
            info->SetTypeEx(row.type->type, row.type->typeId);
        }
    }
}
