#pragma once

#include <benchmark/benchmark.h>

#include <functional>

// A speed limit: one iteration of `measured` takes at most `limit` times as long as one of `baseline`.
// Define one at namespace scope. Both sides run several times, in turn, and their medians of wall-clock time
// are compared. A side that calls state.SkipWithError() leaves the ratio out.
struct Ratio
{
    using Side = std::function<void(benchmark::State&)>;

    Ratio(const char* name, double limit, Side measured, Side baseline);
};

// A limit on a figure that is no time, such as megabytes of memory.
struct Figure
{
    Figure(const char* name, double limit, std::function<double()> measure);
};
