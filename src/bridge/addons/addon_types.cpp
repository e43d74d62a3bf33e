#include <zodar/addon_host.h>

#include <zodar/api_service.h>

HRESULT SdkQELJSObjectType::AddMember(const char16_t* name, AddonMemberKind kind, int valueType,
                                      AddonCallback callback, void* userData, int argumentCount,
                                      const AddonArgument* arguments)
{
    constexpr int kMaxArguments = 1024;

    if (!name || !callback || kind < AddonMemberKind::Method || kind > AddonMemberKind::Setter
        || argumentCount < 0 || argumentCount > kMaxArguments || (argumentCount > 0 && !arguments))
        return E_INVALIDARG;

    const auto find = [&](AddonMemberKind wanted) {
        return std::ranges::find_if(m_members, [&](const auto& each) {
            return each.first.second == wanted && each.second.name == name;
        });
    };
    if (find(kind) != m_members.end())
        return S_OK;

    // A property has the id of its setter.
    int id = static_cast<int>(m_members.size());
    if (kind == AddonMemberKind::Getter) {
        if (const auto setter = find(AddonMemberKind::Setter); setter != m_members.end())
            id = setter->first.first;
    } else if (kind == AddonMemberKind::Setter) {
        if (const auto getter = find(AddonMemberKind::Getter); getter != m_members.end()) {
            auto moved = m_members.extract(getter);
            moved.key().first = id;
            m_members.insert(std::move(moved));
        }
    }
    m_members.emplace(std::pair(id, kind), Member{name,
                                                  static_cast<VARTYPE>(valueType),
                                                  {arguments, arguments + argumentCount},
                                                  callback,
                                                  userData});
    return S_OK;
}

HRESULT SdkQELJSObjectType::Describe(IJSPropertyList* list) const
{
    for (const auto& [key, member] : m_members) {
        const auto [id, kind] = key;
        // The setter declares the property as read-write, the getter by itself as read-only.
        if (kind == AddonMemberKind::Getter && m_members.contains({id, AddonMemberKind::Setter}))
            continue;
        IJSPropertyInfo* const info = list->AddProperty(member.name, static_cast<MemberKind>(kind), id, 0);
        if (!info)
            continue;
        info->SetTypeEx(member.type, member.type == VT_UNKNOWN ? ScriptType::Extension : kNoTypeId);
        for (const AddonArgument& argument : member.arguments)
            info->AddParam(static_cast<VARTYPE>(argument.type), nullptr,
                           static_cast<ParamOption>(argument.option));
    }
    return S_OK;
}

HRESULT SdkQELJSObjectType::Invoke(void* object, int memberId, AddonAccess access, IJSArgumentList* arguments,
                                   VARIANT* result) const
{
    const AddonMemberKind kind = access == AddonAccess::Get   ? AddonMemberKind::Getter
                                 : access == AddonAccess::Put ? AddonMemberKind::Setter
                                                              : AddonMemberKind::Method;
    const auto found = m_members.find({memberId, kind});
    if (found == m_members.end())
        return E_FAIL;
    return found->second.callback(object, kind, found->second.userData, arguments, result);
}

const SdkQELJSObjectType& KZybAddonTypes::TypeOf(IJsAddonObject& object)
{
    const auto [type, isNew] = m_types.try_emplace(object.GetTypeKey());
    if (isNew)
        object.Describe(&type->second);
    return type->second;
}
