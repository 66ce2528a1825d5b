// The record's listener: told of the start with the header the log took, of each sample the
// log takes with the wall-clock time it was taken at, and of the span's end, a stop, a pause
// and a resume; nothing is told without a listener, and the log is the same with one.

#include <gtest/gtest.h>

#include <vector>

#include "session_fixture.h"
#include "support/case_name.h"

namespace {

using testing_support::SessionTest;

struct Told {
    std::vector<app::RecordStart> starts;
    std::vector<app::RecordSample> samples;
    std::vector<std::pair<app::RecordEvent, QDateTime>> events;
};

class KeepingListener : public app::RecordListener {
public:
    void RecordStarted(const app::RecordStart& start) override { told.starts.push_back(start); }
    void SampleTaken(const app::RecordSample& sample) override { told.samples.push_back(sample); }
    void RecordChanged(app::RecordEvent event, const QDateTime& at) override {
        told.events.emplace_back(event, at);
    }
    Told told;
};

const QDateTime kWallStart(QDate(2026, 12, 25), QTime(9, 10, 37), Qt::UTC);

class ListenerTest : public SessionTest {
protected:
    ListenerTest() {
        clock.dateTime = kWallStart;
        session.SetListener(&listener);
        ConnectMeter();
    }
    KeepingListener listener;
    const Told& told = listener.told;
};

TEST_F(ListenerTest, StartAndSamplesCarryWhatTheLogTookAndTheWallClock) {
    shown.range = std::string("2.5");
    session.StartRecord();
    ASSERT_EQ(told.starts.size(), 1u);
    const app::RecordStart& start = told.starts[0];
    EXPECT_EQ(start.at, kWallStart);
    EXPECT_EQ(start.spanSeconds, "3600");
    EXPECT_EQ(start.rangeText, "2.5");
    EXPECT_EQ(start.decimalSeparator, '.');
    EXPECT_TRUE(start.overwrite);
    EXPECT_EQ(start.notes, "X axsis:10^-3 sec.\r\nSample&Condition\r\n");
    EXPECT_EQ(session.DataStock.Text(), start.header + "\r\n");

    ASSERT_TRUE(meter.SendToPort("AB 000.51CDEF\r"));
    for (int tick = 0; tick < 3; ++tick)
        TickAfter(500);  // the hour's span samples every other tick
    ASSERT_EQ(told.samples.size(), 2u);
    EXPECT_EQ(told.samples[0].ticks, "500");
    EXPECT_EQ(told.samples[0].reading, " 000.51");
    EXPECT_EQ(told.samples[0].at, kWallStart.addMSecs(500));
    EXPECT_EQ(told.samples[1].ticks, "1500");
    EXPECT_EQ(told.samples[1].at, kWallStart.addMSecs(1500));
    EXPECT_TRUE(told.events.empty());
}

struct EventCase {
    const char* name;
    bool overwrite;
    int presses;                        // of the record button after the start
    void (*then)(app::RecordSession&);  // after the presses, when not null
    std::vector<app::RecordEvent> events;
};

class ListenerEventTest : public ListenerTest, public testing::WithParamInterface<EventCase> {};

TEST_P(ListenerEventTest, EachChangeOfTheRecordIsToldOnceAtItsTime) {
    session.Overwrite(GetParam().overwrite);
    session.StartRecord();
    for (int press = 0; press < GetParam().presses; ++press) {
        TickAfter(500);
        session.StartRecord();
    }
    if (GetParam().then) {
        TickAfter(500);
        GetParam().then(session);
    }
    std::vector<app::RecordEvent> events;
    for (std::size_t i = 0; i < told.events.size(); ++i) {
        events.push_back(told.events[i].first);
        EXPECT_EQ(told.events[i].second, kWallStart.addMSecs(500 * static_cast<int>(i + 1)));
    }
    EXPECT_EQ(events, GetParam().events);
}

using app::RecordEvent;

void NewScreen(app::RecordSession& session) {
    session.NewRecord();
}

void OtherSpan(app::RecordSession& session) {
    session.TimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListenerEventTest,
    testing::Values(
        EventCase{"Stop", true, 1, nullptr, {RecordEvent::Stop}},
        EventCase{"PauseResumePause",
                  false,
                  3,
                  nullptr,
                  {RecordEvent::Pause, RecordEvent::Resume, RecordEvent::Pause}},
        EventCase{"NewScreenWhileRecording", false, 0, NewScreen, {RecordEvent::Stop}},
        EventCase{
            "NewScreenWhilePaused", false, 1, NewScreen, {RecordEvent::Pause, RecordEvent::Stop}},
        EventCase{"NewScreenAfterResume",
                  false,
                  2,
                  NewScreen,
                  {RecordEvent::Pause, RecordEvent::Resume, RecordEvent::Stop}},
        EventCase{"NewScreenAfterStop", true, 1, NewScreen, {RecordEvent::Stop}},
        EventCase{"SpanChosenWhileRecording", false, 0, OtherSpan, {RecordEvent::Stop}},
        EventCase{"SpanChosenAfterResume",
                  false,
                  2,
                  OtherSpan,
                  {RecordEvent::Pause, RecordEvent::Resume, RecordEvent::Pause}}),
    testing_support::CaseName());

TEST_F(ListenerTest, TheSpanEndIsTold) {
    session.StartRecord();
    TickAfter(3'601'000);
    for (int tick = 0; tick < 4 && session.Mesure == "1"; ++tick)
        TickAfter(500);
    ASSERT_EQ(session.Mesure, "0");
    ASSERT_EQ(told.events.size(), 1u);
    EXPECT_EQ(told.events[0].first, app::RecordEvent::SpanEnd);
}

TEST_F(SessionTest, WithoutAListenerTheLogIsTheSameAsWithOne) {
    ConnectMeter();
    const auto record = [this] {
        session.NewRecord();
        shown.timeOfDay = QStringLiteral("14:05:09");
        session.StartRecord();
        TickAfter(500);
        session.StartRecord();
        return session.DataStock.Text();
    };
    const std::string alone = record();
    KeepingListener listener;
    session.SetListener(&listener);
    EXPECT_EQ(record(), alone);
    EXPECT_EQ(listener.told.samples.size(), 1u);
}

}  // namespace
