/*
 * Finds an automation object's class and default events by searching the type library that
 * contains the object's own interface. The classes there are examined in library order, and the
 * search stops once both a class and an event interface are known. FindConnectionPoint then takes
 * the interface id found here to reach the place where a sink can connect.
 */
#include "project/events/source_interface.h"

namespace {

// Notes in `found` what one class contributes: its default events, and itself if it has the object's
// interface.
void examineClass(ITypeInfo& type, std::uint32_t interfaceCount, const IID& objectInterface,
                  SourceInterface& found)
{
    for (std::uint32_t index = 0; index < interfaceCount; ++index) {
        HREFTYPE reference = 0;
        ComPtr<ITypeInfo> implemented;
        TYPEATTR attributes;
        int flags = 0;
        // Each call needs what the one before it fetched, so the order matters. A failure skips
        // this interface only.
        if (FAILED(type.GetRefTypeOfImplType(index, &reference))
            || FAILED(type.GetRefTypeInfo(reference, implemented.put()))
            || FAILED(implemented->GetTypeAttr(&attributes)) || FAILED(type.GetImplTypeFlags(index, &flags)))
            continue;

        // An exact comparison, not a mask test: a source that is not the default is passed over,
        // and so is a default source that carries a further flag, such as restricted.
        if (flags == (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) {
            found.iid = attributes.guid;
            found.eventInfo = implemented;
        }
        if (attributes.guid == objectInterface)
            found.classInfo = &type;
    }
}

} // namespace

HRESULT FindDefaultSourceInterface(IDispatch* object, SourceInterface& found)
{
    if (!object)
        return E_INVALIDARG;

    ComPtr<ITypeInfo> own;
    TYPEATTR ownAttributes;
    ComPtr<ITypeLib> library;
    // Each later step runs only if the one before succeeded, as `own` is not set otherwise.
    HRESULT result = object->GetTypeInfo(0, 0, own.put());
    if (SUCCEEDED(result))
        result = own->GetTypeAttr(&ownAttributes);
    if (SUCCEEDED(result))
        result = own->GetContainingTypeLib(library.put());
    if (FAILED(result))
        return result;

    SourceInterface candidate;
    for (std::uint32_t index = 0; index < library->GetTypeInfoCount(); ++index) {
        ComPtr<ITypeInfo> type;
        TYPEATTR attributes;
        if (SUCCEEDED(library->GetTypeInfo(index, type.put())) && SUCCEEDED(type->GetTypeAttr(&attributes))
            && attributes.typekind == TKIND_COCLASS)
            examineClass(*type, attributes.cImplTypes, ownAttributes.guid, candidate);

        if (candidate.classInfo && candidate.eventInfo) {
            // This name becomes the part of a handler's name before the "_".
            candidate.className = NameIn(*candidate.classInfo, MEMBERID_NIL);
            found = std::move(candidate);
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT FindConnectionPoint(IUnknown* object, const IID& events, IConnectionPoint** point)
{
    const ComPtr container = Query<IConnectionPointContainer>(object);
    return container ? container->FindConnectionPoint(events, point) : E_NOINTERFACE;
}

QString NameIn(ITypeInfo& type, MEMBERID member)
{
    BSTR name = nullptr;
    const HRESULT result = type.GetDocumentation(member, &name);
    // Frees the string on either path, after toString() has copied it for the caller.
    const UniqueBstr owned(name);
    return SUCCEEDED(result) ? BstrView(name).toString() : QString();
}
