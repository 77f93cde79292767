#pragma once
// What the week and month fills measure on: the large generated diary of 10,000 entries, made
// once, as a vector, as the session holds it, and loaded in a session of the tests' services.

#include "bench/kept_diary.h"
#include "bench/large_diary.h"
#include "platform/clock.h"
#include "session/session.h"
#include "tests/session/test_services.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaryn::bench {

inline constexpr std::size_t kViewDiaryEntries = 10000;

inline const std::vector<DiaryEntry> &ViewDiary()
{
    static const std::vector<DiaryEntry> entries = MakeLargeDiaryEntries(kViewDiaryEntries);
    return entries;
}

// The diary as the session holds it, made once.
inline const KeptDiary &KeptViewDiary()
{
    static const KeptDiary kept(ViewDiary());
    return kept;
}

// A session on the diary whose clock says 10:00 on `today`, showing `view`.
struct LargeViewSession {
    LargeViewSession(std::uint16_t today, ViewChoice view) : session(ServicesAt(services, today))
    {
        test::LoadEntries(session, ViewDiary());
        session.SetView(view);
    }

    test::TestServices services;
    session::Session session;

private:
    // The services, their clock set before the session starts.
    static session::Services ServicesAt(test::TestServices &services, std::uint16_t today)
    {
        services.clock.Set(platform::FixedClock({today, 10 * 60, 0}).Now());
        return services.Services();
    }
};

} // namespace tessaryn::bench
