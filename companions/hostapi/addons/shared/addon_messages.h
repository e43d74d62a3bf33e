#pragma once

// What the add-on service and an add-on's process say to each other: lists of script values. An object is
// VT_BYREF with its id, which the service chooses.

#include <zodar/script_value.h>

#include <QByteArray>

#include <optional>
#include <vector>

enum class AddonOperation : std::int32_t { GetRoot, Invoke, Release };

namespace AddonRequest {
// NewId is for the result, should that be an object.
enum : std::size_t { Operation, Object, Member, Access, NewId, Arguments };
} // namespace AddonRequest

namespace AddonReply {
// The last two come with an object only, and the description only with the first object of its type.
enum : std::size_t { Status, Result, TypeKey, Description };
} // namespace AddonReply

using AddonMessage = std::vector<KJSVariant>;

// Nothing when a value cannot leave its process. References are followed.
std::optional<QByteArray> EncodeMessage(const AddonMessage& message);
// Nothing for bytes that are no message of at least `minimumSize` values.
std::optional<AddonMessage> DecodeMessage(const QByteArray& bytes, std::size_t minimumSize);

template <class Number>
KJSVariant Integer(Number number)
{
    KJSVariant value;
    value.SetI4(static_cast<std::int32_t>(number));
    return value;
}
