#pragma once
// A listing sink that only counts what it receives, keeping the compiler from dropping the work.

#include "engine/day_listing.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace tessaryn::bench {

class CountingSink : public ListingSink {
public:
    void AddLine(const ListedLine &line) override
    {
        benchmark::DoNotOptimize(line.Record);
        ++lines;
    }
    void SetYearCell(int, int, std::string text, std::int64_t) override
    {
        benchmark::DoNotOptimize(text);
        ++lines;
    }
    long lines = 0;
};

} // namespace tessaryn::bench
