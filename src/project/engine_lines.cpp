/*
 * Notes each engine line that U+2028 or U+2029 opens, and shifts line numbers past those lines in
 * either direction.
 */
#include "project/engine_lines.h"

#include <algorithm>

KEngineLines::KEngineLines(QStringView script)
{
    int engineLine = 0;
    for (const QChar unit : script) {
        if (unit == u'\n')
            ++engineLine;
        else if (unit == QChar::LineSeparator || unit == QChar::ParagraphSeparator)
            m_extraLines.push_back(++engineLine);
    }
}

int KEngineLines::toEngine(int line) const
{
    for (const int extra : m_extraLines) {
        if (extra <= line)
            ++line;
    }
    return line;
}

int KEngineLines::fromEngine(int engineLine) const
{
    const auto after = std::ranges::upper_bound(m_extraLines, engineLine);
    return engineLine - static_cast<int>(after - m_extraLines.begin());
}
