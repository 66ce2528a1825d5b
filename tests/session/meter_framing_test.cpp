// What a sample reads from a meter of each profile on a pseudo-terminal: the newest complete
// reply or frame alone, the bytes after it kept for the next sample, and nothing from a meter
// that has gone quiet. The reading the log keeps for a frame, and the set-up lines of a meter
// that is asked, each sent once after an open.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "serial/meter_link.h"
#include "session/meter_choice.h"
#include "session/port_setup.h"
#include "support/case_name.h"
#include "support/pty_pair.h"

namespace {

using testing_support::PtyPair;

// A frame of the LCD-segment chip: the high nibbles count 1 to 14, the low ones are the seed's.
std::string Fs9721Frame(char seed) {
    std::string frame;
    for (int place = 1; place <= 14; ++place)
        frame += static_cast<char>(place << 4 | ((seed + place) & 0x0f));
    return frame;
}

// A frame of the ASCII-digit chip: sign, four digits, a space, the point's place, four status
// bytes, the bar graph, CR LF.
std::string Fs9922Frame(const std::string& signAndDigits) {
    return signAndDigits + " 2" + std::string("\x00\x00\x20\x00", 4) + std::string(1, '\0') +
           "\r\n";
}

// A frame of the 7-bit chip: twelve bytes from 0x30 to 0x3f, CR LF.
std::string Es51922Frame(const std::string& twelve) {
    return twelve + "\r\n";
}

struct Step {
    std::string sent;  // what the meter sends before the sample reads; empty for silence
    std::string read;  // what the sample reads
};

struct FramingCase {
    const char* name;
    const char* meter;
    std::vector<Step> steps;
};

class MeterFramingTest : public testing::TestWithParam<FramingCase> {
protected:
    void SetUp() override {
        line.SetMeter(QString::fromUtf8(GetParam().meter));
        line.SetPortName(QString::fromStdString(meter.Name()));
        line.SetByteSize(QStringLiteral("8"));
        line.Open();
        ASSERT_EQ(line.Link().OpenFault(), QString());
    }

    PtyPair meter;
    app::PortSetup line;
};

TEST_P(MeterFramingTest, ASampleReadsTheNewestWholeReplyAndLeavesTheRest) {
    for (const Step& step : GetParam().steps) {
        if (!step.sent.empty()) {
            ASSERT_TRUE(meter.SendToPort(step.sent));
        }
        line.Link().ReadNewestReply();
        EXPECT_EQ(line.Link().LastReceived().value_or("?").toStdString(), step.read)
            << "after " << testing::PrintToString(step.sent);
    }
}

const std::string kA = Fs9721Frame(0);
const std::string kB = Fs9721Frame(5);
const std::string kPlus = Fs9922Frame("+1234");
const std::string kMinus = Fs9922Frame("-0042");
const std::string kOne = Es51922Frame("012345670000");
const std::string kTwo = Es51922Frame("098765400000");

INSTANTIATE_TEST_SUITE_P(
    Profiles, MeterFramingTest,
    testing::Values(
        FramingCase{"ScpiLine", "scpi", {{"+1.0E+00\n", "+1.0E+00\n"}, {"", ""}}},
        FramingCase{"ScpiSplitAcrossReads", "scpi", {{"+1.2", ""}, {"5E-03\n", "+1.25E-03\n"}}},
        FramingCase{"ScpiBackToBackGivesTheNewest",
                    "scpi",
                    {{"+1E+00\n+2E+00\n+3", "+2E+00\n"}, {"E+00\n", "+3E+00\n"}}},
        FramingCase{"ScpiCrLfStaysWithItsLine", "scpi", {{"x\r\n-4.5E-01\r\n", "-4.5E-01\r\n"}}},
        FramingCase{"ScpiGarbageWithoutLineEndIsNoReply", "scpi", {{"\x01\xff??", ""}}},
        FramingCase{"Fs9721Frame", "fs9721", {{kA, kA}, {"", ""}}},
        FramingCase{
            "Fs9721SplitAcrossReads", "fs9721", {{kA.substr(0, 5), ""}, {kA.substr(5), kA}}},
        FramingCase{"Fs9721BackToBackGivesTheNewest",
                    "fs9721",
                    {{kA + kB + kA.substr(0, 3), kB}, {kA.substr(3), kA}}},
        FramingCase{"Fs9721GarbageAndLostSync",
                    "fs9721",
                    {{"\x00\xff" + kA.substr(0, 6) + kB, kB}, {"", ""}}},
        FramingCase{"Fs9721LongGarbageGoesAndAFrameAfterIsFound",
                    "fs9721",
                    {{std::string(40, '\x7f'), ""}, {kA, kA}}},
        FramingCase{"Fs9922Frame", "fs9922", {{kPlus, kPlus}, {"", ""}}},
        FramingCase{"Fs9922SplitAcrossReads",
                    "fs9922",
                    {{kPlus.substr(0, 13), ""}, {kPlus.substr(13), kPlus}}},
        FramingCase{
            "Fs9922BackToBackAndGarbage", "fs9922", {{"junk" + kPlus + "\r\n" + kMinus, kMinus}}},
        FramingCase{"Es51922Frame", "es51922", {{kOne, kOne}, {"", ""}}},
        FramingCase{"Es51922SplitAcrossReads",
                    "es51922",
                    {{kOne.substr(0, 1), ""}, {kOne.substr(1), kOne}}},
        FramingCase{"Es51922BackToBackAndGarbage",
                    "es51922",
                    {{kOne + "\xfe\xfe" + kTwo + kOne.substr(0, 4), kTwo}, {"", ""}}}),
    testing_support::CaseName());

// The meter's side keeps what it was sent, for the test to read.
TEST(MeterSetupLinesTest, GoOnceAfterEachOpenBeforeTheFirstQuery) {
    PtyPair meter;
    app::PortSetup line;
    app::ApplyProfileDefaults(line, QStringLiteral("scpi"));
    line.SetPortName(QString::fromStdString(meter.Name()));
    line.SetByteSize(QStringLiteral("8"));
    line.SetSetupLines({QStringLiteral("*RST"), QStringLiteral("CONF:VOLT:DC 10")});
    for (int open = 0; open < 2; ++open) {
        line.Open();
        line.Link().SendCommand();
        line.Link().SendCommand();
        EXPECT_EQ(meter.Receive(), "*RST\nCONF:VOLT:DC 10\nMEAS:VOLT:DC?\nMEAS:VOLT:DC?\n")
            << "open " << open;
        line.Link().Close();
    }
}

struct ReadingCase {
    const char* name;
    const char* meter;
    std::string reply;
    std::string logged;
};

class LoggedReadingTest : public testing::TestWithParam<ReadingCase> {};

TEST_P(LoggedReadingTest, IsTheValueInMilliUnitsOrEmpty) {
    EXPECT_EQ(app::LoggedReadingOf(app::ProfileOf(QString::fromUtf8(GetParam().meter)),
                                   QByteArray::fromStdString(GetParam().reply)),
              GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Replies, LoggedReadingTest,
                         testing::Values(ReadingCase{"ScpiVolts", "scpi", "+1.23456789E-03\n",
                                                     " 1.2346"},
                                         ReadingCase{"ScpiOverload", "scpi", "+9.9E37\n", ""},
                                         ReadingCase{"ScpiGarbage", "scpi", "HELLO\n", ""},
                                         ReadingCase{"NothingRead", "fs9922", "", ""}),
                         testing_support::CaseName());

}  // namespace
