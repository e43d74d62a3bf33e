#include <os/system_error.h>

namespace os {

QString SystemError::Text() const
{
    const QString reason = qt_error_string(number);
    return call ? QStringLiteral("%1 (%2)").arg(reason, QString::fromLatin1(call)) : reason;
}

} // namespace os
