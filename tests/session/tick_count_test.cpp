// The session's elapsed time from the tick count: its text, and its arithmetic across the
// counter's boundaries. The line stays on the initial port, which does not open: the count is
// all that is looked at.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "core/text_conversion.h"
#include "session/port_setup.h"
#include "session/record_session.h"
#include "shown_record.h"
#include "support/manual_clock.h"

namespace {

class TickCountTest : public ::testing::Test {
protected:
    testing_support::ManualClock clock{1'000'000};
    testing_support::CountingBeeper beeper;
    testing_support::ShownRecord shown;
    app::PortSetup line;
    app::RecordSession session{line, clock, beeper, shown, shown};
};

TEST_F(TickCountTest, FormatElapsedWritesHoursMinutesSecondsWithoutPadding) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0:0:0"}, {"3723000", "1:2:3"}, {"59999", "0:0:59"}, {"90000000", "25:0:0"}};
    for (const auto& [ticks, text] : cases) {
        session.PastTicks = ticks;
        EXPECT_EQ(session.FormatElapsed(), text) << ticks;
    }
}

struct WrapCase {
    std::uint32_t start;
    std::uint32_t elapsed;
};

class CounterWrap : public TickCountTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(CounterWrap, ElapsedTimeIsRightAcrossTheCountersBoundaries) {
    clock.Set(GetParam().start);
    session.StartRecord();
    EXPECT_EQ(session.InitTicks, core::IntToStr(static_cast<std::int32_t>(GetParam().start)));
    clock.Advance(GetParam().elapsed);
    session.Tick();
    EXPECT_EQ(session.PastTicks, core::IntToStr(static_cast<std::int32_t>(GetParam().elapsed)));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, CounterWrap,
                         ::testing::Values(WrapCase{3'000'000'000u, 1500},
                                           WrapCase{2'147'483'000u, 5000},
                                           WrapCase{4'294'967'000u, 1296}));

TEST_F(TickCountTest, CounterAtThreeBillionIsStoredNegative) {
    clock.Set(3'000'000'000u);
    session.StartRecord();
    EXPECT_EQ(session.InitTicks, "-1294967296");
}

}  // namespace
