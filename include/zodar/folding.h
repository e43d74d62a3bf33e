#pragma once

// Code folding. A region runs from the line with an opening bracket or brace to the line with its partner,
// and folding it hides the lines in between in one window. The editor finds the regions and keeps them in the
// window's KFoldableBlocks. Regions hold line handles, so they must not be used once the document is gone.
// A region whose first or last line goes is unfolded and dropped with it. A line that an edit in another
// window brings into a folded region is hidden with the region's others.

#include <zodar/text_block.h>
#include <zodar/tokens.h>

#include <QHash>
#include <QList>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

enum class BlockFoldedStatus : std::int32_t { NoRegion = 0, Folded = 1, Unfolded = 2 };

enum class BlockFoldedPosition : std::int32_t {
    Outside = 0, // or on a region's start line
    Inside = 1,
    OnEndLine = 2,
};

// One fold region. Its `kind` is the type of its closing delimiter.
class ZODAR_API KFoldableBlock
{
public:
    KFoldableBlock() = default;
    KFoldableBlock(const KTextBlock& start, const KTextBlock& end, KJSLint::JSTokenType kind);

    void reset(const KTextBlock& start, const KTextBlock& end, KJSLint::JSTokenType kind);

    QChar delimiter(bool opening) const;
    // The first and the last hidden position.
    int foldStart() const;
    int foldEnd() const;
    // Where the two lines began at the last reset().
    int foldStartBlockPosition() const { return m_startPosition; }
    int foldEndBlockPosition() const { return m_endPosition; }
    const KTextBlock& foldBlockStart() const { return m_start; }
    const KTextBlock& foldBlockEnd() const { return m_end; }

    bool isFolded(IKZybModuleWindow* window) const;
    BlockFoldedStatus getBlockFoldedStatus(IKZybModuleWindow* window) const;
    // Does nothing once the start line or the end line was removed.
    void setFolded(IKZybModuleWindow* window, bool folded);
    // The same, and announces it on the window.
    void setBlockFoldedStatus(IKZybModuleWindow* window, bool folded);

    // Between a position and a column of the collapsed line. -1 for a position that is not in it.
    int absPos2RelPos(int position) const;
    int relPos2AbsPos(int column) const;

    // The collapsed line, not laid out. The region owns it.
    QTextLayout* getTextLayout(const QFont& font);
    // The "..." of that layout.
    QTextLayout::FormatRange getFormatRange() const;
    // The x of the region's guide line.
    int leftOffset();

private:
    // A copy of a region makes its own layout.
    struct OwnLayout : std::optional<QTextLayout>
    {
        OwnLayout() = default;
        OwnLayout(const OwnLayout&) : optional() {}
        OwnLayout& operator=(const OwnLayout&)
        {
            reset();
            return *this;
        }
    };

    QString _getFoldedText() const;

    KJSLint::JSTokenType m_kind = KJSLint::JSTokenType::None;
    KTextBlock m_start;
    int m_startPosition = -1;
    KTextBlock m_end;
    int m_endPosition = -1;
    OwnLayout m_layout;
    bool m_layoutIsStale = true;
    int m_indent = -1;
    int m_leftOffset = -1;
};

// The fold regions of one window. It owns them, and lends them until the next change of the set.
class ZODAR_API KFoldableBlocks
{
public:
    // The x of a guide line, and whether its region ends on this line.
    using Guides = QList<std::pair<int, bool>>;

    explicit KFoldableBlocks(IKZybModuleWindow* window) : m_window(window) {}
    KFoldableBlocks(const KFoldableBlocks& other);
    KFoldableBlocks& operator=(const KFoldableBlocks& other);
    KFoldableBlocks& operator=(KFoldableBlocks&& other) = default;

    // Adds the region that starts at `start`, or changes it.
    void updateBlock(const KTextBlock& start, const KTextBlock& end, KJSLint::JSTokenType kind);
    void invalidate(int blockIndex);
    void clear();

    // The region that starts at the line; null when there is none.
    KFoldableBlock* find(int blockIndex) const;
    // The same, or else the region of the innermost delimiters around the line's start.
    KFoldableBlock* getFoldableBlock(const KTextBlock& line) const;

    BlockFoldedStatus getBlockFoldedStatus(const KTextBlock& line) const;
    void setBlockFoldedStatus(const KTextBlock& line, bool folded);

    // These two remember their answers until clear().
    BlockFoldedPosition getBlockFoldedPosition(const KTextBlock& line);
    Guides getDashedLineOffsetList(const KTextBlock& line);

    // Between a position and a column of the line as the window shows it.
    int absPos2RelPos(const KTextBlock& line, int position) const;
    int relPos2AbsPos(const KTextBlock& line, int column) const;
    // Moves a folded line's handle up to the line that shows in its place.
    void skipFolded(KTextBlock& line) const;

private:
    friend class KZybCodeDocument;

    KFoldableBlock* startingAt(const KTextBlock& line) const;
    void add(const KTextBlock& start, std::unique_ptr<KFoldableBlock> region);
    // Opens and drops the regions that start or end on the line, which goes.
    void releaseLine(const KTextBlock& line);
    void freeFoldableBlocks();

    std::vector<std::unique_ptr<KFoldableBlock>> m_pool;
    std::unordered_map<int, std::unique_ptr<KFoldableBlock>> m_byStartLine;
    QList<KFoldableBlock*> m_inCreationOrder;
    QHash<int, BlockFoldedPosition> m_positionCache;
    QHash<int, Guides> m_guideCache;
    IKZybModuleWindow* m_window;
};
