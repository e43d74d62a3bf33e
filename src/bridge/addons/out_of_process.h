#pragma once

#include "bridge/addons/object_wrapper.h"

// Takes over an object of the host's out-of-process service. Null for the id 0.
ComPtr<KJSAddonObjWraper> WrapOutOfProcessObject(std::int64_t objectId, IJsOutProcAddonHost& service);

// Declares the members of IJsOutProcAddonHost::DescribeType, as far as they are there in full.
void DeclareAddonMembers(std::span<KJSVariant> description, IJSPropertyList& list);
