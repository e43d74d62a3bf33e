#include <suite/settings.h>

#include <QCoreApplication>

namespace vrx {

KVersionSettings::KVersionSettings(Scope scope)
    : QSettings(NativeFormat, scope, QStringLiteral("Tarnwell"), QStringLiteral("Vadava"))
{
    beginGroup(QStringLiteral("6.0"));
}

QString applicationName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("zodar") : name;
}

QVariant config::value(const QString& key, const QVariant& fallback)
{
    return KVersionSettings().value(key, fallback);
}

bool config::setValue(const QString& key, const QVariant& value)
{
    KVersionSettings settings;
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace vrx
