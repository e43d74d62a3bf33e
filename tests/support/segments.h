#pragma once

#include <vector>

// The shared-memory segments that this process created and that still have their name: nothing removes
// such a segment once its processes have ended.
std::vector<int> NamedSegmentsMadeHere();
