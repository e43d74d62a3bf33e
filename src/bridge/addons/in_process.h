#pragma once

#include "bridge/addons/object_wrapper.h"

// Takes over one reference to an object of an add-on in this process. Null for null.
ComPtr<KJSAddonObjWraper> WrapInProcessObject(IJsAddonObject* object,
                                              const std::shared_ptr<KZybAddonTypes>& types);
