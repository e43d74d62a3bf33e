#pragma once

#include <list>
#include <string>
#include <unordered_map>

// For each kind of source that has events, their signatures in the order in which the editor offers them.
using EventSignatures = std::unordered_map<int, std::list<std::u16string>>;

EventSignatures MakeEventSignatures();
