// Fuzz target for the iCalendar import. Any byte string must be refused or read without a
// fault; what is read must be entries the diary can hold, and a refusal adds nothing.

#include "exchange/ical_import.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tessaryn;
    const exchange::ImportResult result =
        exchange::ImportCalendar(std::string_view(reinterpret_cast<const char *>(data), size), {"Todo"});
    if (result.Error && !result.Entries.empty()) {
        std::fprintf(stderr, "ical_import_fuzz: a refused file gave entries\n");
        std::abort();
    }
    for (const DiaryEntry &e : result.Entries)
        if (!e.IsEntry() || e.ItemText.size() > 255 || e.RepeatInfo.Exceptions.size() > kMaxExceptions ||
            e.AlarmSound.size() != 8) {
            std::fprintf(stderr, "ical_import_fuzz: an entry the diary cannot hold\n");
            std::abort();
        }
    return 0;
}
