// Recording through a meter that misbehaves: it goes away and comes back, answers garbage
// or NUL bytes, floods the line, splits its replies or never answers.

#include <unistd.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>

#include "app/port_watch.h"
#include "recorder_fixture.h"
#include "support/case_name.h"
#include "support/meter_sim_process.h"

namespace {

using testing_support::MeterSimProcess;
using testing_support::PointAt;
using testing_support::RecorderTest;

class MeterFaultTest : public RecorderTest {
protected:
    // A tick every 500 ms of the settable clock, with real time for the meter to answer.
    void RecordTicks(int ticks, int waitMs = 150) {
        for (int i = 0; i < ticks; ++i) {
            QTest::qWait(waitMs);
            TickAfter(500);
        }
    }

    std::vector<std::string> Readings() const {
        std::vector<std::string> readings;
        for (int i = 0; i < form1->DataStock.Count(); ++i) {
            const std::string line = form1->DataStock.Strings(i);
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
        const std::string& text = form1->DataStock.Text();
        ASSERT_TRUE(text.ends_with("\r\n"));
        for (int i = 0; i < form1->DataStock.Count(); ++i) {
            const std::string line = form1->DataStock.Strings(i);
            const bool known = line == "X axsis:10^-3 sec." || line == "Sample&Condition" ||
                               line.ends_with("\n\n@") || line == "$" || line == "\n$\n" ||
                               IsSampleLine(line);
            EXPECT_TRUE(known) << "line " << i << ": " << line;
            EXPECT_EQ(line.find('\0'), std::string::npos) << "line " << i;
        }
    }
};

TEST_F(MeterFaultTest, MeterGoingAwayAndComingBack) {
    auto meter = std::make_unique<MeterSimProcess>(std::vector<std::string>{"--vanish-after", "3"});
    PointAt(*form2, meter->PortName());
    // Holds the pts number, so that no other pseudo-terminal takes the name while it is down.
    const auto holdsTheName = testing_support::WatchPort(meter->PortName());
    ChooseTimeSpan(0);
    form1->StartRecordClick();
    for (int i = 0; i < 30 && meter->Running(); ++i)
        RecordTicks(1, 300);
    ASSERT_FALSE(meter->Running());
    const int linesBefore = form1->DataStock.Count();
    // What these ticks cost with the line gone is measured in bench/bench_tick.cpp.
    RecordTicks(3, 300);
    EXPECT_EQ(form2->ERROR_MESS->text(), QStringLiteral("In ReadFile"));
    EXPECT_EQ(form1->DataStock.Count(), linesBefore + 3);
    form1->StartRecordClick();  // stop
    const std::vector<std::string> first = Readings();
    EXPECT_EQ(std::count(first.begin(), first.end(), " 012.34"), 3);
    EXPECT_EQ(reports, QStringList{app::LineLostText(form2->PortName->text())});
    reports.clear();

    meter = std::make_unique<MeterSimProcess>(std::vector<std::string>{});
    PointAt(*form2, meter->PortName());
    form1->StartRecordClick();
    EXPECT_EQ(form2->ERROR_MESS->text(), QString());
    RecordTicks(3);
    form1->StartRecordClick();
    EXPECT_EQ(Readings().back(), " 012.34");
    ExpectWellFormedLog();
}

// The next meter takes over a short link under /dev, as an adapter plugged in again comes
// back under its old name; the record goes on by itself.
TEST_F(MeterFaultTest, LineComingBackUnderTheSameNameCarriesReadingsAgain) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link under /dev needs root";
    const std::string name = "rl" + std::to_string(::getpid() % 100000);
    const std::string link = "/dev/" + name;
    auto meter = std::make_unique<MeterSimProcess>(
        std::vector<std::string>{"--vanish-after", "3", "--link", link});
    PointAt(*form2, name);
    ChooseTimeSpan(0);
    form1->StartRecordClick();
    for (int i = 0; i < 30 && meter->Running(); ++i)
        RecordTicks(1, 300);
    ASSERT_FALSE(meter->Running());
    RecordTicks(3, 300);
    EXPECT_EQ(form2->ERROR_MESS->text(), QStringLiteral("In ReadFile"));
    const std::size_t whileDown = Readings().size();
    ASSERT_GE(whileDown, 6u) << "three replies, then three ticks with the line down";

    meter = std::make_unique<MeterSimProcess>(std::vector<std::string>{"--link", link});
    RecordTicks(4);
    EXPECT_EQ(form1->Mesure, "1");
    EXPECT_EQ(form2->ERROR_MESS->text(), QString());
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
};

class MeterFaults : public MeterFaultTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MeterFaults, RecordingGoesOnAndTheLogStaysWellFormed) {
    const MeterSimProcess meter(GetParam().arguments);
    PointAt(*form2, meter.PortName());
    ChooseTimeSpan(0);
    form1->StartRecordClick();
    RecordTicks(8);
    form1->StartRecordClick();
    EXPECT_EQ(Readings().size(), 8u);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(form2->ERROR_MESS->text(), QString());
    ExpectWellFormedLog();
}

INSTANTIATE_TEST_SUITE_P(Faults, MeterFaults,
                         ::testing::Values(FaultCase{"Garbage", {"--fault", "garbage"}},
                                           FaultCase{"NulBytes", {"--fault", "nul"}},
                                           FaultCase{"Flood", {"--fault", "flood", "--baud", "0"}},
                                           FaultCase{"PartialReplies", {"--fault", "partial"}},
                                           FaultCase{"SplitAcrossReads", {"--baud", "300"}},
                                           FaultCase{"NoAnswer", {"--fault", "silent"}}),
                         testing_support::CaseName());

TEST_F(MeterFaultTest, NoAnswerGivesEmptyReadingsAtZeroPercent) {
    const MeterSimProcess meter({"--fault", "silent"});
    PointAt(*form2, meter.PortName());
    ChooseTimeSpan(0);
    form1->StartRecordClick();
    RecordTicks(4);
    const std::vector<std::string> readings = Readings();
    ASSERT_EQ(readings.size(), 4u);
    for (const std::string& reading : readings)
        EXPECT_EQ(reading, "");
    EXPECT_EQ(form1->LastValue, 0.0f);
}

// The line holds replies back to back, far more than one read takes: each sample reads the
// newest of them.
TEST_F(MeterFaultTest, FloodGivesEverySampleTheNewestReading) {
    const MeterSimProcess meter({"--fault", "flood", "--baud", "0"});
    PointAt(*form2, meter.PortName());
    ChooseTimeSpan(0);
    form1->StartRecordClick();
    RecordTicks(6);
    const std::vector<std::string> readings = Readings();
    ASSERT_EQ(readings.size(), 6u);
    for (std::size_t i = 1; i < readings.size(); ++i)
        EXPECT_EQ(readings[i], " 012.34") << "sample " << i;
}

TEST_F(MeterFaultTest, NulBytesEndTheReplyThere) {
    const MeterSimProcess meter({"--fault", "nul"});
    PointAt(*form2, meter.PortName());
    ChooseTimeSpan(0);
    form1->StartRecordClick();
    RecordTicks(3);
    // "DC 01" NUL ...: the read keeps what comes before the first NUL byte.
    EXPECT_EQ(Readings().back(), " 01");
}

}  // namespace
