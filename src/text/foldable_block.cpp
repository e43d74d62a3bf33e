/*
 * Describes one foldable region, from the line that opens it to the line that closes it, and folds
 * it for a given window. reset sets the two lines and marks what is derived from them as out of
 * date; the layout and the guide offset are then worked out on request and kept until the next
 * reset. The folded state is not stored in the region: setFolded writes it to the lines in
 * between, and isFolded reads it from the first line after the start. A folded region is drawn as
 * its first line followed by "...", and two methods translate between that row and the document.
 */
#include <zodar/folding.h>

#include "text/line_layout.h"
#include "text/text_steps.h"

#include <zodar/code_document.h>
#include <zodar/notify.h>
#include <zodar/window.h>

KFoldableBlock::KFoldableBlock(const KTextBlock& start, const KTextBlock& end, KJSLint::JSTokenType kind)
{
    reset(start, end, kind);
}

void KFoldableBlock::reset(const KTextBlock& start, const KTextBlock& end, KJSLint::JSTokenType kind)
{
    m_kind = kind;
    m_start = start;
    m_startPosition = start.position();
    m_end = end;
    m_endPosition = end.position();
    m_layoutIsStale = true;
    m_leftOffset = -1;

    const QString text = m_start.text();
    // The number of leading blanks, which leftOffset uses as a column: 4 for a line indented by
    // four spaces, the full text length for a line of blanks.
    m_indent = static_cast<int>(std::find_if_not(text.begin(), text.end(), isBlank) - text.begin());
}

QChar KFoldableBlock::delimiter(bool opening) const
{
    if (m_kind == KJSLint::JSTokenType::BracketR)
        return opening ? u'[' : u']';
    return opening ? u'{' : u'}';
}

int KFoldableBlock::foldStart() const
{
    return m_start.next().position();
}

int KFoldableBlock::foldEnd() const
{
    // The separator before the end line. With the end line at 40 this is 39.
    return m_end.position() - 1;
}

bool KFoldableBlock::isFolded(IKZybModuleWindow* window) const
{
    return m_start.next().isFolded(window);
}

BlockFoldedStatus KFoldableBlock::getBlockFoldedStatus(IKZybModuleWindow* window) const
{
    return isFolded(window) ? BlockFoldedStatus::Folded : BlockFoldedStatus::Unfolded;
}

void KFoldableBlock::setFolded(IKZybModuleWindow* window, bool folded)
{
    // If both lines were the same, the loop would start behind the end line, never meet it and run
    // on through the document.
    if (!m_start.isValid() || !(m_start < m_end))
        return;
    for (KTextBlock line = m_start.next(); line.isValid() && line != m_end; line = line.next())
        line.setFolded(window, folded);
}

void KFoldableBlock::setBlockFoldedStatus(IKZybModuleWindow* window, bool folded)
{
    setFolded(window, folded);
    // Held for both calls, since a receiver of the first may let go of the window.
    if (const ComPtr held = window) {
        Notify<NotifyId::CodeDocFoldChanged>(*window, window, folded);
        Notify(*window, NotifyId::CodeDocMarkersChanged, window);
    }
}

int KFoldableBlock::absPos2RelPos(int position) const
{
    const int start = m_start.position();
    if (position < start || position >= m_end.position())
        return -1;
    // With the start line at 10, its length 5 and the end line at 40, position 12 gives column 2,
    // the hidden position 25 gives 4, where the "..." begins, and 40 gives -1.
    return std::min(position - start, m_start.length() - 1);
}

int KFoldableBlock::relPos2AbsPos(int column) const
{
    // The way back with the same numbers: column 4 gives 14, and from column 5 on the answer is
    // 40, the start of the end line.
    return column >= m_start.length() ? m_end.position() : m_start.position() + column;
}

QTextLayout* KFoldableBlock::getTextLayout(const QFont& font)
{
    if (!m_layout) {
        m_layout.emplace();
        m_layoutIsStale = true;
    }
    if (std::exchange(m_layoutIsStale, false)) {
        m_layout->setText(_getFoldedText());
        m_layout->setFont(font);
    }
    return &*m_layout;
}

QTextLayout::FormatRange KFoldableBlock::getFormatRange() const
{
    QTextLayout::FormatRange range{};
    if (m_layout) {
        // Covers just the "...": for a start line of length 5 the range starts at 4 and is 3 long.
        // Until a layout has been made, the range stays empty.
        range.start = std::max(0, m_start.length() - 1);
        range.length = _getFoldedText().size() - range.start;
        range.format.setForeground(QColor("#333333"));
        range.format.setBackground(QColor("#cccccc"));
    }
    return range;
}

int KFoldableBlock::leftOffset()
{
    // A negative offset means not worked out yet. With an invalid start line it stays -1 and is
    // tried again at the next call.
    if (m_leftOffset < 0 && m_start.isValid()) {
        const LineImage line(m_start);
        m_leftOffset =
            static_cast<int>(LineLayout(line).xAt(m_indent)) + characterWidth(u'W', line.format) / 2;
    }
    return m_leftOffset;
}

QString KFoldableBlock::_getFoldedText() const
{
    return QStringLiteral("%1...").arg(m_start.text());
}
