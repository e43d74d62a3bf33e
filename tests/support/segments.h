#pragma once

#include <vector>

// The shared-memory segments that a process of this id created and that still have their name: nothing
// removes such a segment once its processes have ended. In the order of their ids.
std::vector<int> NamedSegmentsMadeHere();
