#pragma once

#include <algorithm>

// The one replacement that covers all the changes since the last announcement.
struct ChangedRange
{
    int start = -1;
    int removed = 0;
    int added = 0;

    bool isPending() const { return start >= 0; }

    // Takes in a further replacement, given in positions of the text as it is before that one.
    void include(int from, int removedThere, int addedThere)
    {
        if (!isPending()) {
            *this = {from, removedThere, addedThere};
            return;
        }
        const int end = std::max(start + added, from + removedThere);
        start = std::min(start, from);
        const int widening = end - start - added;
        removed += widening;
        added += widening - removedThere + addedThere;
    }
};
