#pragma once

// The library's own script types.

#include <zodar/api_service.h>

#include <span>

// Null for an id that is not among them, and for a type that only the constructor table knows.
const JSTypeInfo* FindOwnType(int typeId);
// Fills the type record of an object of such a type. `type` may be null.
bool DescribeOwnType(int typeId, JSApiObject* type);

std::span<const JSConstructor> OwnConstructors();
