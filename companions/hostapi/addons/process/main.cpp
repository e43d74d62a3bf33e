// The process in which one add-on runs apart from the application: addonhost LIBRARY. Only the add-on
// service starts it.

#include "addon_library.h"
#include "addon_messages.h"

#include <os/service_process.h>
#include <zodar/addon_host.h>
#include <zodar/member_list.h>

#include <QFile>

#include <cstdio>
#include <set>

namespace {

void appendDescription(const SdkQELJSObjectType& type, AddonMessage& reply)
{
    KJSMemberList<> members;
    type.Describe(&members);
    reply.push_back(Integer(members.size()));
    for (const JSMember& member : members) {
        const JSSignature& signature = member.info.signature();
        reply.emplace_back().SetString(member.name);
        reply.insert(reply.end(),
                     {Integer(member.kind), Integer(member.flags), Integer(member.id),
                      Integer(signature.typeId), Integer(signature.type), Integer(signature.params.size())});
        for (const JSParameter& param : signature.params)
            reply.insert(reply.end(), {Integer(param.type), param.name, Integer(param.option)});
    }
}

class AddonProcess
{
public:
    explicit AddonProcess(QString library) : m_library(std::move(library)) {}

    QByteArray answer(const QByteArray& bytes)
    {
        AddonMessage request = DecodeMessage(bytes, AddonRequest::Arguments).value();
        ScopedVariant result;
        AddonMessage reply{Integer(perform(request, result)), {}};
        if (result.vt != VT_VOID)
            reply[AddonReply::Result].MoveFrom(result);
        else if (auto* const object = static_cast<IJsAddonObject*>(result.byref))
            keep(UniqueAddonObject(object), request[AddonRequest::NewId].ToI4(), reply);

        // What the add-on printed comes before what the macro prints next.
        std::fflush(stdout);
        const std::optional encoded = EncodeMessage(reply);
        return encoded ? *encoded : *EncodeMessage({Integer(DISP_E_TYPEMISMATCH), {}});
    }

private:
    HRESULT perform(AddonMessage& request, VARIANT& result)
    {
        switch (static_cast<AddonOperation>(request[AddonRequest::Operation].ToI4())) {
        case AddonOperation::GetRoot:
            if (!m_module)
                m_module = LoadAddonModule(m_library);
            result.vt = VT_VOID;
            result.byref = m_module ? m_module->GetRootObject() : nullptr;
            return S_OK;
        case AddonOperation::Invoke:
            return invoke(request, result);
        case AddonOperation::Release:
            m_objects.erase(request[AddonRequest::Object].ToI4());
            return S_OK;
        }
        return E_NOTIMPL;
    }

    HRESULT invoke(AddonMessage& request, VARIANT& result)
    {
        const std::span arguments = std::span(request).subspan(AddonRequest::Arguments);
        for (KJSVariant& argument : arguments) {
            if (argument.vt == VT_BYREF && !(argument.byref = find(argument.lVal)))
                return DISP_E_TYPEMISMATCH;
        }

        IJsAddonObject* const object = find(request[AddonRequest::Object].ToI4());
        if (!object)
            return E_FAIL;
        KJSArmumentList list(arguments);
        const auto access = static_cast<AddonAccess>(request[AddonRequest::Access].ToI4());
        return m_types.TypeOf(*object).Invoke(object, request[AddonRequest::Member].ToI4(), access, &list,
                                              &result);
    }

    void keep(UniqueAddonObject object, std::int32_t id, AddonMessage& reply)
    {
        const std::int32_t typeKey = object->GetTypeKey();
        reply[AddonReply::Result].SetInt(id, VT_BYREF);
        reply.push_back(Integer(typeKey));
        if (m_described.insert(typeKey).second)
            appendDescription(m_types.TypeOf(*object), reply);
        m_objects[id] = std::move(object);
    }

    IJsAddonObject* find(std::int32_t id) const
    {
        const auto found = m_objects.find(id);
        return found != m_objects.end() ? found->second.get() : nullptr;
    }

    const QString m_library;
    IJsAddonModule* m_module = nullptr;
    KZybAddonTypes m_types;
    std::set<std::int32_t> m_described;
    std::map<std::int32_t, UniqueAddonObject> m_objects;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return EXIT_FAILURE;
    AddonProcess process(QFile::decodeName(argv[1]));
    os::ServiceProcess::Serve([&](const QByteArray& request) { return process.answer(request); });
    return EXIT_SUCCESS;
}
