#include "project/module_name.h"

#include <algorithm>

bool CheckName(QStringView name)
{
    constexpr QStringView kForbidden = u"\\/:*?\"<>|";
    const QStringView trimmed = TrimmedName(name);
    return !trimmed.isEmpty() && !trimmed.endsWith(u'.') && !trimmed.front().isSpace()
           && !trimmed.back().isSpace()
           && std::ranges::none_of(trimmed, [&](QChar unit) { return kForbidden.contains(unit); });
}

QStringView TrimmedName(QStringView name)
{
    constexpr QStringView kBlanks = u" \t\n\v\f\r";
    while (!name.isEmpty() && kBlanks.contains(name.front()))
        name = name.mid(1);
    while (!name.isEmpty() && kBlanks.contains(name.back()))
        name.chop(1);
    return name;
}
