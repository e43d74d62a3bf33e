#pragma once

// How VariantChangeType reads and writes numbers and dates. Private to the platform library.

#include <com/variant.h>

#include <optional>

// Holds every 64-bit integer and every double exactly.
using ExactNumber = long double;

// Decimal with sign, group commas, fraction and exponent, or "&H1F" and "&O17"; blanks around it are skipped.
std::optional<ExactNumber> ParseNumber(QStringView text);
QString FormatReal(double value, int digits);

// A day ("12/31/1999" or "1999-12-31"), a time ("23:59", "11:59:59 PM") or both.
std::optional<DATE> ParseDate(QStringView text);
std::optional<QString> FormatDate(DATE date);
