#pragma once

#include <com/export.h>

#include <QSettings>
#include <QVariant>

namespace vrx {

// The suite's settings, opened at the group of its version.
class ZODAR_API KVersionSettings : public QSettings
{
public:
    explicit KVersionSettings(Scope scope = UserScope);
};

// The name of the running application, or "zodar" while it has none.
ZODAR_API QString applicationName();

// The configuration store: single values under keys such as "qeloffice/common/…".
namespace config {

ZODAR_API QVariant value(const QString& key, const QVariant& fallback = {});
// Writes through to the file; false when that failed.
ZODAR_API bool setValue(const QString& key, const QVariant& value);

} // namespace config
} // namespace vrx
