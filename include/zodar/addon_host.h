#pragma once

// For a host that runs add-ons in processes of their own: the service that it offers the library, and the
// parts that such a process has in common with the library.

#include <zodar/addon.h>
#include <zodar/script_members.h>

#include <QSettings>

#include <map>
#include <span>

enum class AddonAccess : std::int32_t { Get = 0, Put = 1, Call = 2 };

// Objects are named by ids that fit 32 bits; as values they are VT_BYREF with the id in `llVal`. An operation
// throws when it finds that the add-on has crashed.
struct IJsOutProcAddonHost
{
    virtual bool IsAvailable() = 0;
    // The id of a root object, or 0.
    virtual std::int64_t Load(const QString& libraryPath, std::int32_t processId) = 0;
    virtual std::int32_t GetTypeOfObject(std::int64_t objectId) = 0;
    // The number of members, and for each: name, MemberKind, flags, member id, script type id, VARTYPE, the
    // number of parameters, and for each of these: VARTYPE, name, ParamOption.
    virtual void DescribeType(std::vector<KJSVariant>* description, std::int64_t typeKey) = 0;
    virtual HRESULT Invoke(KJSVariant* result, std::int64_t objectId, int memberId, AddonAccess access,
                           const std::vector<KJSVariant>* arguments, std::int32_t processId) = 0;
    // Releases an object; or, with the id 0, passes on the argument of IKJSIDE::CallNativeAddons.
    virtual void ReleaseAndNotify(std::int64_t objectId, std::intptr_t value) = 0;

protected:
    ~IJsOutProcAddonHost() = default;
};

// QELNativeX.conf, with a group for each add-on.
class ZODAR_API KZybAddonConfiguration : public QSettings
{
public:
    static constexpr const char* kPath = "path";
    static constexpr const char* kInProcess = "inproc";
    // The host sets it; the library then asks the user before it has the add-on loaded again.
    static constexpr const char* kCrashed = "crash";

    KZybAddonConfiguration();
};

class KJSArmumentList final : public IJSArgumentList
{
public:
    explicit KJSArmumentList(std::span<KJSVariant> values) : m_values(values) {}

    std::uint32_t Count() override { return static_cast<std::uint32_t>(m_values.size()); }
    VARIANT* Item(std::uint32_t index) override { return index < Count() ? &m_values[index] : nullptr; }

private:
    std::span<KJSVariant> m_values;
};

class ZODAR_API SdkQELJSObjectType final : public IQELJSObjectType
{
public:
    HRESULT AddMember(const char16_t* name, AddonMemberKind kind, int valueType, AddonCallback callback,
                      void* userData, int argumentCount, const AddonArgument* arguments) override;
    HRESULT Describe(IJSPropertyList* list) const;
    // E_FAIL when there is no such member.
    HRESULT Invoke(void* object, int memberId, AddonAccess access, IJSArgumentList* arguments,
                   VARIANT* result) const;

private:
    struct Member
    {
        const char16_t* name;
        VARTYPE type;
        std::vector<AddonArgument> arguments;
        AddonCallback callback;
        void* userData;
    };

    // By id and kind. The getter and the setter of a property share their id.
    std::map<std::pair<int, AddonMemberKind>, Member> m_members;
};

// The member tables of one add-on, by its type keys.
class ZODAR_API KZybAddonTypes
{
public:
    // It lives as long as this object.
    const SdkQELJSObjectType& TypeOf(IJsAddonObject& object);

private:
    std::map<std::int32_t, SdkQELJSObjectType> m_types;
};

struct AddonObjectReleaser
{
    void operator()(IJsAddonObject* object) const { object->Release(); }
};
using UniqueAddonObject = std::unique_ptr<IJsAddonObject, AddonObjectReleaser>;
