#include <zodar/module.h>

#include <algorithm>

bool CheckName(QStringView name)
{
    constexpr QStringView kForbidden = u"\\/:*?\"<>|";
    const QStringView trimmed = name.trimmed();
    return !trimmed.isEmpty() && !trimmed.endsWith(u'.')
           && std::ranges::none_of(trimmed, [&](QChar unit) { return kForbidden.contains(unit); });
}
