/*
 * Presents objects that live behind the host's out-of-process service as script objects.
 * WrapOutOfProcessObject pairs an id with one wrapper for calls and one for the type. Calls go to
 * the service by id, and an object among the answers comes back as an id that passes through
 * WrapOutOfProcessObject again. Both wrappers hold only a reference to the service, which
 * therefore has to outlive them.
 */
#include "bridge/addons/out_of_process.h"

#include <QCoreApplication>

namespace {

class KJsOutProcObjWrapper final : public IZybJsObjWrapper
{
public:
    KJsOutProcObjWrapper(std::int32_t id, IJsOutProcAddonHost& service) : m_id(id), m_service(service) {}
    // The destructor releases the id, so a copy would release it a second time.
    KJsOutProcObjWrapper(const KJsOutProcObjWrapper&) = delete;
    KJsOutProcObjWrapper& operator=(const KJsOutProcObjWrapper&) = delete;

    ~KJsOutProcObjWrapper() override
    {
        // An exception must not leave a destructor, so one thrown by the service is swallowed
        // here.
        RunGuarded([this] { m_service.ReleaseAndNotify(m_id, 0); });
    }

    HRESULT Invoke(int memberId, AddonAccess access, std::vector<KJSVariant>& arguments,
                   KJSVariant& result) override
    {
        const auto processId = static_cast<std::int32_t>(QCoreApplication::applicationPid());
        KJSVariant value;
        const HRESULT status = m_service.Invoke(&value, m_id, memberId, access, &arguments, processId);
        // VT_BYREF alone marks an object of the service, with its id in lVal. For the id 0 no
        // wrapper is made and `result` stays as the caller passed it.
        if (value.vt != VT_BYREF)
            result = std::move(value);
        else if (const ComPtr wrapper = WrapOutOfProcessObject(value.lVal, m_service))
            result.SetObject(wrapper.get());
        return status;
    }

    bool IsInProcess() const override { return false; }
    std::intptr_t GetHandle() const override { return m_id; }

private:
    const std::int32_t m_id;
    IJsOutProcAddonHost& m_service;
};

class KJsOutProcObjTypeWrapper final : public IZybJsObjTypeWrapper
{
public:
    KJsOutProcObjTypeWrapper(std::int32_t key, IJsOutProcAddonHost& service) : m_key(key), m_service(service)
    {}

    void Describe(IJSPropertyList& list) const override
    {
        std::vector<KJSVariant> description;
        // When the service throws, the type simply declares no members.
        if (RunGuarded([&] { m_service.DescribeType(&description, m_key); }))
            DeclareAddonMembers(description, list);
    }

    bool IsInProcess() const override { return false; }
    std::intptr_t GetKey() const override { return m_key; }

private:
    const std::int32_t m_key;
    IJsOutProcAddonHost& m_service;
};

// Moves `values` past what it answers; empty when there are not that many.
std::span<KJSVariant> take(std::span<KJSVariant>& values, std::size_t count)
{
    // With 5 values and a count of 2 this answers the first 2 and leaves 3; with a count of 6 it
    // answers nothing and leaves all 5.
    return count <= values.size() ? std::exchange(values, values.subspan(count)).first(count)
                                  : std::span<KJSVariant>();
}

} // namespace

ComPtr<KJSAddonObjWraper> WrapOutOfProcessObject(std::int64_t objectId, IJsOutProcAddonHost& service)
{
    if (objectId == 0)
        return nullptr;
    // Made before the type is asked for: should GetTypeOfObject throw, this wrapper's destructor
    // still releases the id.
    auto object = std::make_unique<KJsOutProcObjWrapper>(static_cast<std::int32_t>(objectId), service);
    auto type = std::make_unique<KJsOutProcObjTypeWrapper>(service.GetTypeOfObject(objectId), service);
    return KJSAddonObjWraper::Create(std::move(object), std::move(type));
}

void DeclareAddonMembers(std::span<KJSVariant> description, IJSPropertyList& list)
{
    // The description is flat: the number of members, then for each member its 7 values followed
    // by 3 per parameter. A member with two parameters takes 7 + 2 * 3 = 13 values.
    enum MemberField { Name, Kind, Flags, Id, TypeId, Type, ParamCount, MemberFields };
    enum ParamField { ParamType, ParamName, Option, ParamFields };

    if (description.empty())
        return;
    for (int left = take(description, 1).front().ToI4(); left > 0; --left) {
        const std::span member = take(description, MemberFields);
        if (member.empty())
            return;
        // A negative count is read as no parameters, which keeps the conversion to an unsigned
        // size from wrapping.
        const std::size_t paramValues = std::size_t{ParamFields} * std::max(member[ParamCount].ToI4(), 0);
        std::span params = take(description, paramValues);
        // Compares sizes because an empty span is also the right answer for a member without
        // parameters.
        if (params.size() != paramValues)
            return;

        const char16_t* const name = member[Name].ToString();
        IJSPropertyInfo* const info =
            name ? list.AddProperty(name, static_cast<MemberKind>(member[Kind].ToI4()), member[Id].ToI4(),
                                    member[Flags].ToI4())
                 : nullptr;
        // The parameters are already taken, so skipping a member leaves the description at the
        // start of the next one.
        if (!info)
            continue;
        info->SetTypeEx(static_cast<VARTYPE>(member[Type].ToI4()), member[TypeId].ToI4());
        while (!params.empty()) {
            const std::span param = take(params, ParamFields);
            info->AddParam(static_cast<VARTYPE>(param[ParamType].ToI4()), param[ParamName].ToString(),
                           static_cast<ParamOption>(param[Option].ToI4()));
        }
    }
}
