/*
 * Keeps the foldable regions of a window, one at most for a start line, and answers where a line
 * lies in relation to them. The map, keyed by the index of the start line, owns the regions; a
 * list points to the same regions in the order they were made, and the two must change together.
 * Invalidated regions wait in a pool until updateBlock uses them again. Places and guides are
 * cached by line index, and a cached answer holds until clear, or releaseLine for that line, drops
 * it.
 */
#include <zodar/folding.h>

#include "analysis/syntax/parser.h"

#include <zodar/code_document.h>
#include <zodar/module.h>

using KJSLint::JSToken;
using KJSLint::JSTokenType;

namespace {

// None for a token that opens nothing.
JSTokenType closerOf(JSTokenType type)
{
    if (type == JSTokenType::BracketL)
        return JSTokenType::BracketR;
    // A template's "${" is no region, but its "}" must not close one.
    if (type == JSTokenType::BraceL || type == JSTokenType::DollarBraceL)
        return JSTokenType::BraceR;
    return JSTokenType::None;
}

// The opener of the innermost brackets or braces around `position`; null when there are none.
const JSToken* enclosingOpener(const KJSLint::TokenList& tokens, int position)
{
    // Inner pairs close first, so the first closed pair that contains the position is the
    // innermost one. In "a[{x}]", position 3 is answered at the "}" with the "{" that ends at 3. A
    // closer that does not match the last opener is passed over.
    std::vector<const JSToken*> open;
    for (const KJSLint::TokenPtr& token : tokens) {
        if (closerOf(token->type) != JSTokenType::None) {
            open.push_back(token.get());
        } else if (!open.empty() && token->type == closerOf(open.back()->type)) {
            const JSToken* const opener = open.back();
            if (opener->type != JSTokenType::DollarBraceL && opener->end.offset <= position
                && position <= token->start.offset)
                return opener;
            open.pop_back();
        }
    }
    return nullptr;
}

// Where the line lies by the positions that the region has stored.
BlockFoldedPosition placeIn(const KFoldableBlock& region, int linePosition)
{
    // The start line itself counts as outside. For a region from 10 to 40, a line at 10 is
    // Outside, one at 25 Inside and one at 40 OnEndLine.
    if (linePosition == region.foldEndBlockPosition())
        return BlockFoldedPosition::OnEndLine;
    if (linePosition > region.foldStartBlockPosition() && linePosition < region.foldEndBlockPosition())
        return BlockFoldedPosition::Inside;
    return BlockFoldedPosition::Outside;
}

} // namespace

KFoldableBlocks::KFoldableBlocks(const KFoldableBlocks& other)
    : m_positionCache(other.m_positionCache), m_guideCache(other.m_guideCache), m_window(other.m_window)
{
    // Each region is copied and added in the old order, so that the new list points to the copies
    // and not into `other`. The pool is not taken over.
    for (const KFoldableBlock* region : other.m_inCreationOrder)
        add(region->foldBlockStart(), std::make_unique<KFoldableBlock>(*region));
}

KFoldableBlocks& KFoldableBlocks::operator=(const KFoldableBlocks& other)
{
    // The copy is complete before anything here changes, so self-assignment works and a copy that
    // throws leaves this object as it was.
    return *this = KFoldableBlocks(other);
}

void KFoldableBlocks::updateBlock(const KTextBlock& start, const KTextBlock& end, JSTokenType kind)
{
    // A region that already starts on this line is reset in place and keeps its rank in the
    // creation order, which getBlockFoldedPosition depends on.
    KFoldableBlock* region = find(start.fragmentIndex());
    if (!region) {
        if (m_pool.empty())
            m_pool.push_back(std::make_unique<KFoldableBlock>());
        region = m_pool.back().get();
        // The line is passed along because a region from the pool still carries its former one
        // until the reset below.
        add(start, std::move(m_pool.back()));
        m_pool.pop_back();
    }
    region->reset(start, end, kind);
}

void KFoldableBlocks::invalidate(int blockIndex)
{
    // Takes the region out without destroying it. The list entry must go first, while the pointer
    // can still be read from the map entry. The lines keep their folded state, which is why
    // releaseLine unfolds before it calls this.
    if (const auto entry = m_byStartLine.extract(blockIndex)) {
        m_inCreationOrder.removeOne(entry.mapped().get());
        m_pool.push_back(std::move(entry.mapped()));
    }
}

void KFoldableBlocks::clear()
{
    freeFoldableBlocks();
    m_positionCache.clear();
    m_guideCache.clear();
}

KFoldableBlock* KFoldableBlocks::find(int blockIndex) const
{
    const auto found = m_byStartLine.find(blockIndex);
    return found == m_byStartLine.end() ? nullptr : found->second.get();
}

// Prefers the region that starts on the line; otherwise it looks for the innermost brackets around
// the start of the line and takes the region of the line that opens them. The result is null
// without a module or parser, and also when the opening line has no region.
KFoldableBlock* KFoldableBlocks::getFoldableBlock(const KTextBlock& line) const
{
    if (KFoldableBlock* const region = startingAt(line))
        return region;

    IKJSModuleCode* const module = line.isValid() ? line.document()->GetCodeModule() : nullptr;
    std::shared_ptr<KJSLint::KJSParserLoose> parser;
    if (!module || FAILED(module->GetParser(&parser)) || !parser)
        return nullptr;
    const JSToken* const opener = enclosingOpener(parser->tokens(), line.position());
    return opener ? startingAt(line.document()->FindBlock(opener->end.offset)) : nullptr;
}

BlockFoldedStatus KFoldableBlocks::getBlockFoldedStatus(const KTextBlock& line) const
{
    const KFoldableBlock* const region = startingAt(line);
    return region ? region->getBlockFoldedStatus(m_window) : BlockFoldedStatus::NoRegion;
}

void KFoldableBlocks::setBlockFoldedStatus(const KTextBlock& line, bool folded)
{
    if (KFoldableBlock* const region = startingAt(line))
        region->setBlockFoldedStatus(m_window, folded);
}

BlockFoldedPosition KFoldableBlocks::getBlockFoldedPosition(const KTextBlock& line)
{
    if (!line.isValid())
        return BlockFoldedPosition::Outside;
    if (const auto cached = m_positionCache.constFind(line.fragmentIndex()); cached != m_positionCache.cend())
        return *cached;

    // The latest region that the line lies in decides.
    BlockFoldedPosition result = BlockFoldedPosition::Outside;
    // A line that starts a region is Outside, even if it lies within another one.
    if (!startingAt(line)) {
        const int position = line.position();
        for (const KFoldableBlock* region : std::as_const(m_inCreationOrder)) {
            if (const BlockFoldedPosition place = placeIn(*region, position);
                place != BlockFoldedPosition::Outside)
                result = place;
        }
    }
    // Outside is cached as well, so that lines without a region are not searched for again.
    return m_positionCache[line.fragmentIndex()] = result;
}

KFoldableBlocks::Guides KFoldableBlocks::getDashedLineOffsetList(const KTextBlock& line)
{
    if (!line.isValid())
        return {};
    if (const auto cached = m_guideCache.constFind(line.fragmentIndex()); cached != m_guideCache.cend())
        return *cached;

    // Each region around the line adds a guide, so here the start line of an inner region does get
    // the guides of the outer ones.
    Guides guides;
    const int position = line.position();
    for (KFoldableBlock* region : std::as_const(m_inCreationOrder)) {
        if (const BlockFoldedPosition place = placeIn(*region, position);
            place != BlockFoldedPosition::Outside)
            guides.append({region->leftOffset(), place == BlockFoldedPosition::OnEndLine});
    }
    return m_guideCache[line.fragmentIndex()] = guides;
}

int KFoldableBlocks::absPos2RelPos(const KTextBlock& line, int position) const
{
    // Only the start line of a folded region needs the translation; on other lines the column is
    // the distance from the line's start.
    const KFoldableBlock* const region = startingAt(line);
    return region && region->isFolded(m_window) ? region->absPos2RelPos(position)
                                                : position - line.position();
}

int KFoldableBlocks::relPos2AbsPos(const KTextBlock& line, int column) const
{
    const KFoldableBlock* const region = startingAt(line);
    return region && region->isFolded(m_window) ? region->relPos2AbsPos(column) : line.position() + column;
}

void KFoldableBlocks::skipFolded(KTextBlock& line) const
{
    // Goes back to the nearest line that is not folded, or to the first line if there is none.
    while (line.isFolded(m_window) && line.previous().isValid())
        line = line.previous();
}

KFoldableBlock* KFoldableBlocks::startingAt(const KTextBlock& line) const
{
    return line.isValid() ? find(line.fragmentIndex()) : nullptr;
}

// The line must not have a region yet: the assignment to the map would destroy it and leave its
// pointer in the list. The pointer is appended first, since the move empties `region`.
void KFoldableBlocks::add(const KTextBlock& start, std::unique_ptr<KFoldableBlock> region)
{
    m_inCreationOrder.append(region.get());
    m_byStartLine[start.fragmentIndex()] = std::move(region);
}

void KFoldableBlocks::releaseLine(const KTextBlock& line)
{
    // A region needs both of its lines: without one it could neither fold nor unfold again. The next new line
    // may get the same index.
    std::vector<KTextBlock> startLines;
    // The start lines are gathered first because invalidate takes entries out of the list that
    // this loop walks through.
    for (const KFoldableBlock* region : std::as_const(m_inCreationOrder)) {
        if (region->foldBlockStart() == line || region->foldBlockEnd() == line)
            startLines.push_back(region->foldBlockStart());
    }
    for (const KTextBlock& start : startLines) {
        // Unfolding finds the region through its start line, so it has to happen before the region
        // is invalidated.
        if (start.opensFold(m_window))
            setBlockFoldedStatus(start, false);
        invalidate(start.fragmentIndex());
    }
    invalidate(line.fragmentIndex());
    m_positionCache.remove(line.fragmentIndex());
    m_guideCache.remove(line.fragmentIndex());
}

void KFoldableBlocks::freeFoldableBlocks()
{
    // The plain pointers go before the map that owns what they point to. The lines are not
    // unfolded.
    m_inCreationOrder.clear();
    m_byStartLine.clear();
    m_pool.clear();
}
