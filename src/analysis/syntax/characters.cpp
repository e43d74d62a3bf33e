/*
 * Judges by Unicode category whether a code unit may start or continue an identifier. The test for
 * a part falls back on the test for a start, so whatever may start a name may also continue it.
 */
#include "analysis/syntax/characters.h"

#include <QStringView>

namespace KJSLint {
namespace {

// Where ID_Start and ID_Continue depart from the general categories.
constexpr QStringView kOtherIdStart = u"\u1885\u1886\u2118\u212E\u309B\u309C";
constexpr QStringView kOtherIdContinue =
    u"\u00B7\u0387\u1369\u136A\u136B\u136C\u136D\u136E\u136F\u1370\u1371\u19DA";
constexpr char16_t kVerticalTilde = u'\u2E2F';
constexpr QStringView kJoiners = u"\u200C\u200D";

// Keeps the answers the same when a newer Qt knows more characters. An unassigned unit passes
// here, its version being 0, but fails later by its category.
bool isInUnicode12(int unit)
{
    return !QChar::requiresSurrogates(unit) && QChar::unicodeVersion(unit) <= QChar::Unicode_12_1;
}

} // namespace

bool isUnicodeIdentifierStart(int unit)
{
    // The tilde counts as a letter by category, so it must be refused before isLetter() is asked.
    if (!isInUnicode12(unit) || unit == kVerticalTilde)
        return false;
    const QChar character(unit);
    return character.isLetter() || character.category() == QChar::Number_Letter
           || kOtherIdStart.contains(character);
}

bool isUnicodeIdentifierPart(int unit)
{
    if (!isInUnicode12(unit))
        return false;
    const QChar character(unit);
    switch (character.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return isUnicodeIdentifierStart(unit) || kOtherIdContinue.contains(character)
               || kJoiners.contains(character);
    }
}

} // namespace KJSLint
