// Recording through a meter that misbehaves: it goes away and comes back, answers garbage
// or NUL bytes, floods the line, splits its replies or never answers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/reply_layout.h"
#include "session/port_watch.h"
#include "session_fixture.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/folder_watch.h"
#include "support/idle.h"
#include "support/line_end.h"
#include "support/meter_sim_process.h"

namespace {

using core::reply_layout::kReplyWidth;
using testing_support::MeterSimProcess;
using testing_support::PointAt;
using testing_support::SessionTest;

// A silent meter's answer: no bytes, once it has taken the query in.
constexpr std::size_t kNoBytes = 0;

std::size_t LinesIn(const std::string& path) {
    return static_cast<std::size_t>(std::ranges::count(testing_support::ReadBytes(path), '\n'));
}

class MeterFaultTest : public SessionTest {
protected:
    // The meter, with its queries logged, and the port watched from before the recorder opens
    // it. The meter answers a while after each query, as a meter does, so that the tick that
    // asked has read the line before the answer comes, however long the machine keeps the test
    // from running.
    std::unique_ptr<MeterSimProcess> StartMeter(std::vector<std::string> args) {
        queryLog_ = TempPath("queries-" + std::to_string(++meters_) + ".log");
        queries_ = 0;
        args.insert(args.end(), {"--delay", "100", "--count-log", queryLog_});
        auto meter = std::make_unique<MeterSimProcess>(args);
        port_ = testing_support::WatchPort(meter->PortName());
        return meter;
    }

    void Tick() {
        TickAfter(500);
        EXPECT_TRUE(testing_support::RunUntilIdle(QEventLoop::ExcludeSocketNotifiers));
    }

    // Ticks, each followed by the meter's answer to its query: answerBytes more bytes at the
    // port, or for a silent meter the query taken in.
    void RecordTicks(int ticks, std::size_t answerBytes = kReplyWidth) {
        for (int i = 0; i < ticks; ++i) {
            Tick();
            ++queries_;
            AwaitAnswer(answerBytes);
        }
    }

    void AwaitAnswer(std::size_t bytes) const {
        if (bytes > 0) {
            ASSERT_TRUE(port_.WaitForArrival(bytes)) << bytes << " bytes of an answer";
            return;
        }
        // The meter's log, which it writes as it takes each query in, looked at as it changes.
        testing_support::FolderWatch watch(std::filesystem::path(queryLog_).parent_path());
        ASSERT_TRUE(watch.WaitUntil([&] { return LinesIn(queryLog_) >= queries_; },
                                    testing_support::kPatience))
            << "query " << queries_;
    }

    // The port is open on a line that is there.
    bool LineUp() const {
        const serial::CommPort& port = line.Link().Port();
        return port.State() == serial::HandleState::Open && !port.LineLost();
    }

    std::vector<std::string> Readings() const {
        std::vector<std::string> readings;
        for (int i = 0; i < session.DataStock.Count(); ++i) {
            const std::string line = session.DataStock.Strings(i);
            if (IsSampleLine(line)) readings.push_back(line.substr(line.find(',') + 1));
        }
        return readings;
    }

    static bool IsSampleLine(const std::string& line) {
        static const QRegularExpression sample(QStringLiteral("^-?[0-9]+,"));
        return sample.match(QString::fromLatin1(line.data(), static_cast<int>(line.size())))
            .hasMatch();
    }

    // Every line is a note, a header, a mark or a sample line, and the text ends with CR LF.
    void ExpectWellFormedLog() const {
        const std::string& text = session.DataStock.Text();
        ASSERT_TRUE(text.ends_with("\r\n"));
        for (int i = 0; i < session.DataStock.Count(); ++i) {
            const std::string line = session.DataStock.Strings(i);
            const bool known = line == "X axsis:10^-3 sec." || line == "Sample&Condition" ||
                               line.ends_with("\n\n@") || line == "$" || line == "\n$\n" ||
                               IsSampleLine(line);
            EXPECT_TRUE(known) << "line " << i << ": " << line;
            EXPECT_EQ(line.find('\0'), std::string::npos) << "line " << i;
        }
    }

private:
    int meters_ = 0;
    std::string queryLog_;
    std::size_t queries_ = 0;
    testing_support::LineEnd port_;
};

TEST_F(MeterFaultTest, MeterGoingAwayAndComingBack) {
    // The watch on the port also holds the pts number, so that no other pseudo-terminal takes
    // the name while it is down.
    auto meter = StartMeter({"--vanish-after", "3"});
    PointAt(line, meter->PortName());
    ChooseTimeSpan(0);
    session.StartRecord();
    RecordTicks(3);
    Tick();
    ASSERT_EQ(meter->WaitForExit(), 0) << "the meter goes away a second after its last answer";
    const int linesBefore = session.DataStock.Count();
    // What these ticks cost with the line gone is measured in bench/bench_tick.cpp.
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(steps.last, QStringLiteral("In ReadFile"));
    EXPECT_EQ(session.DataStock.Count(), linesBefore + 3);
    session.StartRecord();  // stop
    const std::vector<std::string> first = Readings();
    EXPECT_EQ(std::count(first.begin(), first.end(), " 012.34"), 3);
    EXPECT_EQ(reports, QStringList{app::LineLostText(line.Settings().portName)});
    reports.clear();

    meter = StartMeter({});
    PointAt(line, meter->PortName());
    session.StartRecord();
    EXPECT_EQ(steps.last, QString());
    RecordTicks(3);
    session.StartRecord();
    EXPECT_EQ(Readings().back(), " 012.34");
    ExpectWellFormedLog();
}

// The next meter takes over a short link under /dev, as an adapter plugged in again comes
// back under its old name; the record goes on by itself.
TEST_F(MeterFaultTest, LineComingBackUnderTheSameNameCarriesReadingsAgain) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link under /dev needs root";
    const std::string name = "rl" + std::to_string(::getpid() % 100000);
    const std::string link = "/dev/" + name;
    auto meter = StartMeter({"--vanish-after", "3", "--link", link});
    PointAt(line, name);
    ChooseTimeSpan(0);
    session.StartRecord();
    RecordTicks(3);
    Tick();
    ASSERT_EQ(meter->WaitForExit(), 0) << "the meter goes away a second after its last answer";
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(steps.last, QStringLiteral("In ReadFile"));
    const std::size_t whileDown = Readings().size();
    ASSERT_GE(whileDown, 6u) << "three replies, then three ticks with the line down";

    meter = StartMeter({"--link", link});
    // The line is tried again at most once a second of ticks; the tick that brings it back
    // asks the meter, and the next one reads the answer.
    for (int i = 0; i < 3 && !LineUp(); ++i)
        Tick();
    ASSERT_TRUE(LineUp());
    AwaitAnswer(kReplyWidth);
    Tick();
    EXPECT_EQ(session.Mesure, "1");
    EXPECT_EQ(steps.last, QString());
    const std::vector<std::string> readings = Readings();
    EXPECT_EQ(readings[whileDown - 1], "");
    EXPECT_EQ(readings.back(), " 012.34");
    EXPECT_EQ(reports, QStringList{app::LineLostText(QString::fromStdString(name))});
    meter.reset();
    std::filesystem::remove(link);
}

struct FaultCase {
    const char* name;
    std::vector<std::string> arguments;
    // What each answer brings to the port before the next tick reads.
    std::size_t answerBytes;
};

class MeterFaults : public MeterFaultTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MeterFaults, RecordingGoesOnAndTheLogStaysWellFormed) {
    const auto meter = StartMeter(GetParam().arguments);
    PointAt(line, meter->PortName());
    ChooseTimeSpan(0);
    session.StartRecord();
    RecordTicks(8, GetParam().answerBytes);
    session.StartRecord();
    EXPECT_EQ(Readings().size(), 8u);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(steps.last, QString());
    ExpectWellFormedLog();
}

// A flood is read once more than one read's worth waits; a reply at 300 bit/s, when half of it
// has come, so that its other half is the next read's.
constexpr std::size_t kBacklog = serial::MeterLink::kReceiveBytes + 1;
constexpr std::size_t kHalfReply = kReplyWidth / 2;

INSTANTIATE_TEST_SUITE_P(
    Faults, MeterFaults,
    ::testing::Values(FaultCase{"Garbage", {"--fault", "garbage"}, kReplyWidth},
                      FaultCase{"NulBytes", {"--fault", "nul"}, kReplyWidth},
                      FaultCase{"Flood", {"--fault", "flood", "--baud", "0"}, kBacklog},
                      FaultCase{"PartialReplies", {"--fault", "partial"}, kHalfReply},
                      FaultCase{"SplitAcrossReads", {"--baud", "300"}, kHalfReply},
                      FaultCase{"NoAnswer", {"--fault", "silent"}, kNoBytes}),
    testing_support::CaseName());

TEST_F(MeterFaultTest, NoAnswerGivesEmptyReadingsAtZeroPercent) {
    const auto meter = StartMeter({"--fault", "silent"});
    PointAt(line, meter->PortName());
    ChooseTimeSpan(0);
    session.StartRecord();
    RecordTicks(4, kNoBytes);
    const std::vector<std::string> readings = Readings();
    ASSERT_EQ(readings.size(), 4u);
    for (const std::string& reading : readings)
        EXPECT_EQ(reading, "");
    EXPECT_EQ(session.LastValue, 0.0f);
}

// The line holds replies back to back, far more than one read takes: each sample reads the
// newest of them.
TEST_F(MeterFaultTest, FloodGivesEverySampleTheNewestReading) {
    const auto meter = StartMeter({"--fault", "flood", "--baud", "0"});
    PointAt(line, meter->PortName());
    ChooseTimeSpan(0);
    session.StartRecord();
    RecordTicks(6, kBacklog);
    const std::vector<std::string> readings = Readings();
    ASSERT_EQ(readings.size(), 6u);
    for (std::size_t i = 1; i < readings.size(); ++i)
        EXPECT_EQ(readings[i], " 012.34") << "sample " << i;
}

TEST_F(MeterFaultTest, NulBytesEndTheReplyThere) {
    const auto meter = StartMeter({"--fault", "nul"});
    PointAt(line, meter->PortName());
    ChooseTimeSpan(0);
    session.StartRecord();
    RecordTicks(3);
    // "DC 01" NUL ...: the read keeps what comes before the first NUL byte.
    EXPECT_EQ(Readings().back(), " 01");
}

}  // namespace
