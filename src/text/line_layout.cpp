/*
 * Turns one line of text into rows with a QTextLayout, and converts between columns, rows and x.
 * The constructor does the layout once from a LineImage, and the later questions only read the
 * result. Without a QGuiApplication the layout stays empty, and each question falls back to a
 * single row.
 */
#include "text/line_layout.h"

#include "text/text_steps.h"

#include <zodar/code_document.h>

#include <QFontMetrics>
#include <QGuiApplication>

#include <limits>

namespace {

bool hasFonts()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void layoutTextBlock(QTextLayout& layout, const LineImage& line)
{
    constexpr QChar kSeparatorSymbol = u'\u21B5';
    const bool showsSeparator = line.option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators;
    const int extraMargin = showsSeparator ? characterWidth(kSeparatorSymbol, QTextCharFormat()) : 0;
    // So large that a row does not wrap for want of width.
    const double width = std::numeric_limits<int>::max() - (2 * line.margin + extraMargin);

    layout.setTextOption(line.option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double top = 0;
    // createLine() gives an invalid row once the text is used up, which ends the loop. A row gets
    // its width before its height is read, and the heights add up to the next row's top.
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLeadingIncluded(true);
        row.setLineWidth(width);
        row.setPosition({line.margin, top});
        top += row.height();
    }
    layout.endLayout();
}

} // namespace

LineImage::LineImage(const KTextBlock& line)
    : text(line.text()), format(line.document()->DefaultCharFormat()),
      option(line.document()->DefaultTextOption()), margin(line.document()->DocumentMargin())
{}

LineLayout::LineLayout(const LineImage& line) : m_text(line.text)
{
    if (hasFonts())
        layoutTextBlock(m_layout.emplace(m_text, line.format.font()), line);
}

int LineLayout::rowCount() const
{
    return m_layout ? m_layout->lineCount() : 1;
}

int LineLayout::rowAt(int column) const
{
    return m_layout ? m_layout->lineForTextPosition(column).lineNumber() : 0;
}

LineLayout::Row LineLayout::row(int index) const
{
    if (!m_layout)
        return {0, m_text.size()};
    const QTextLine line = m_layout->lineAt(index);
    return {line.textStart(), line.textLength()};
}

double LineLayout::xAt(int column) const
{
    // cursorToX takes a column counted from the start of the line, not of the row, so it goes in
    // unchanged.
    return m_layout ? m_layout->lineAt(rowAt(column)).cursorToX(column) : column;
}

int LineLayout::columnAt(int rowIndex, double x) const
{
    if (m_layout)
        return m_layout->lineAt(rowIndex).xToCursor(x);
    // Without a layout x is itself a column: 3.7 is cut to 3, and -2 becomes 0.
    return characterStartColumn(m_text, std::max(0, static_cast<int>(x)));
}

int characterWidth(QChar character, const QTextCharFormat& format)
{
    return hasFonts() ? QFontMetrics(format.font()).horizontalAdvance(character) : 0;
}
