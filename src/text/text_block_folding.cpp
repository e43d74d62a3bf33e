// A line's fold state in each window of its module.

#include <zodar/text_block.h>

#include "text/code_document.h"

#include <zodar/window.h>

namespace {

// Asking makes no map: most lines never need one.
template <class Map>
typename Map::mapped_type stateIn(const std::unique_ptr<Map>& states, IKZybModuleWindow& window)
{
    if (states) {
        if (const auto found = states->find(window.GetId()); found != states->end())
            return found->second;
    }
    return {};
}

template <class Map>
Map& created(std::unique_ptr<Map>& states)
{
    if (!states)
        states = std::make_unique<Map>();
    return *states;
}

} // namespace

bool KTextBlock::isFolded(IKZybModuleWindow* window) const
{
    return foldDepth(window) > 0;
}

void KTextBlock::setFolded(IKZybModuleWindow* window, bool folded)
{
    if (!foldsIn(window))
        return;
    // A line that came into a folded region is unfolded without having been folded.
    const int depth = std::max(0, foldDepth(window) + (folded ? 1 : -1));
    setFoldDepth(window, depth);
    setVisible(window, depth == 0);
}

bool KTextBlock::isVisible(IKZybModuleWindow* window) const
{
    return window && isValid() && !stateIn(m_document->lineData(m_index).hidden, *window);
}

void KTextBlock::setVisible(IKZybModuleWindow* window, bool visible)
{
    if (!foldsIn(window) || isVisible(window) == visible)
        return;
    getHiddenMap()[window->GetId()] = !visible;
    window->ChangeHiddenLineCount(!visible);
}

void KTextBlock::unFolded(IKZybModuleWindow* window)
{
    if (!isFolded(window))
        return;
    setFoldDepth(window, 0);
    setVisible(window, true);
}

// A closed window has let go of its fold state, and a later window may take its id.
bool KTextBlock::foldsIn(IKZybModuleWindow* window) const
{
    return window && !window->IsClosing() && isValid() && m_document->isOpen();
}

int KTextBlock::foldDepth(IKZybModuleWindow* window) const
{
    return window && isValid() ? stateIn(m_document->lineData(m_index).foldDepths, *window) : 0;
}

bool KTextBlock::opensFold(IKZybModuleWindow* window) const
{
    return next().foldDepth(window) > foldDepth(window);
}

bool KTextBlock::closesFold(IKZybModuleWindow* window) const
{
    return isValid() && previous().foldDepth(window) > foldDepth(window);
}

void KTextBlock::setFoldDepth(IKZybModuleWindow* window, int depth)
{
    m_document->foldDepthChanged(std::exchange(getFoldIndentMap()[window->GetId()], depth), depth);
}

KFoldIndentMap& KTextBlock::getFoldIndentMap()
{
    return created(m_document->lineData(m_index).foldDepths);
}

KHiddenMap& KTextBlock::getHiddenMap()
{
    return created(m_document->lineData(m_index).hidden);
}
