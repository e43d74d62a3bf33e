#include "text/text_steps.h"

#include <QTextBoundaryFinder>

#include <string_view>

namespace {

enum class CharacterClass { Space, Punctuation, Word };

// For a step, unlike for the ends of a word, any white space counts and a backslash is punctuation.
CharacterClass classOf(QChar character)
{
    if (character.isSpace())
        return CharacterClass::Space;
    return isWordSeparator(character) || character == u'\\' ? CharacterClass::Punctuation
                                                            : CharacterClass::Word;
}

int endOfRun(const QString& line, int column, CharacterClass run)
{
    while (column < line.size() && classOf(line[column]) == run)
        ++column;
    return column;
}

int startOfRun(const QString& line, int column, CharacterClass run)
{
    while (column > 0 && classOf(line[column - 1]) == run)
        --column;
    return column;
}

// Spares most steps the analysis of the whole line: nothing below the first combining mark joins up.
bool isPlainBoundary(const QString& line, int column)
{
    constexpr QChar kFirstCombiningMark = u'\u0300';
    return column == 0 || column == line.size()
           || (line[column - 1] < kFirstCombiningMark && line[column] < kFirstCombiningMark);
}

QTextBoundaryFinder graphemesAt(const QString& line, int column)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    finder.setPosition(column);
    return finder;
}

} // namespace

bool isBlank(QChar character)
{
    return character == u' ' || character == u'\t';
}

bool isWordSeparator(QChar character)
{
    constexpr std::u16string_view kSeparators = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|";
    return kSeparators.find(character.unicode()) != std::u16string_view::npos;
}

int nextColumn(const QString& line, int column, QTextLayout::CursorMode mode)
{
    if (mode == QTextLayout::SkipWords)
        return endOfRun(line, endOfRun(line, column, classOf(line[column])), CharacterClass::Space);
    return isPlainBoundary(line, column + 1) ? column + 1 : graphemesAt(line, column).toNextBoundary();
}

int previousColumn(const QString& line, int column, QTextLayout::CursorMode mode)
{
    if (mode == QTextLayout::SkipWords) {
        const int wordEnd = startOfRun(line, column, CharacterClass::Space);
        return wordEnd == 0 ? 0 : startOfRun(line, wordEnd, classOf(line[wordEnd - 1]));
    }
    return isPlainBoundary(line, column - 1) ? column - 1 : graphemesAt(line, column).toPreviousBoundary();
}

int wordEndColumn(const QString& line, int column)
{
    const bool inSeparators = isWordSeparator(line[column]);
    while (column < line.size() && isWordSeparator(line[column]) == inSeparators && !isBlank(line[column]))
        ++column;
    return column;
}

int characterStartColumn(const QString& line, int column)
{
    return column < line.size() ? previousColumn(line, column + 1, QTextLayout::SkipCharacters) : line.size();
}
