#pragma once

// Finds the events of an automation object, and where to listen to them.

#include <com/connection_point.h>
#include <com/type_library.h>

// An object's class, and the interface through which the class raises its events.
struct SourceInterface
{
    IID iid;
    QString className;
    ComPtr<ITypeInfo> classInfo;
    ComPtr<ITypeInfo> eventInfo;
};

// Searches the type library that describes the object. A failure leaves `found` as it was.
HRESULT FindDefaultSourceInterface(IDispatch* object, SourceInterface& found);

// The caller owns a reference to `*point`.
HRESULT FindConnectionPoint(IUnknown* object, const IID& events, IConnectionPoint** point);

// The name of a member, or with MEMBERID_NIL of the type; empty when it cannot be read.
QString NameIn(ITypeInfo& type, MEMBERID member);
