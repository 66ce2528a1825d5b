// The meter-sim program as the recorder meets it: a child process and a port by name.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/reply_layout.h"
#include "support/line_end.h"
#include "support/meter_sim_process.h"
#include "support/temp_folder.h"

namespace meter_sim_test {

using testing_support::MeterSimProcess;
using testing_support::OpenPort;
using testing_support::TempFolder;
namespace {

using core::reply_layout::kReplyWidth;

using Clock = std::chrono::steady_clock;

TEST(MeterSimProgramTest, PrintsThePortRelativeToDev) {
    MeterSimProcess meter({});
    EXPECT_TRUE(meter.PortName().starts_with("pts/")) << meter.PortName();
    EXPECT_TRUE(OpenPort(meter.PortName()).IsOpen());
}

TEST(MeterSimProgramTest, AnswersAQueryWithAFourteenByteReply) {
    MeterSimProcess meter({"--wave", "constant:-1.23", "--baud", "0"});
    const auto port = OpenPort(meter.PortName());
    port.Send("D");
    EXPECT_EQ(port.Read(kReplyWidth), "DC-001.23 mV \r");
}

TEST(MeterSimProgramTest, PacesTheReplyAtTheBitRate) {
    MeterSimProcess meter({"--baud", "1200"});
    const auto port = OpenPort(meter.PortName());
    const Clock::time_point sent = Clock::now();
    port.Send("D");
    EXPECT_EQ(port.Read(kReplyWidth), "DC 012.34 mV \r");
    // A reply's characters of 10 bits at 1200 bit/s cannot all be there sooner than this after
    // the query, however fast the machine; a slower one only makes them come later.
    EXPECT_GE(Clock::now() - sent, std::chrono::duration<double>(kReplyWidth * 10 / 1200.0));
}

TEST(MeterSimProgramTest, PortSurvivesTheRecorderClosingAndReopeningIt) {
    MeterSimProcess meter({"--baud", "0", "--wave", "ramp:1:5:1"});
    for (const char* reply : {"DC 001.00 mV \r", "DC 002.00 mV \r", "DC 003.00 mV \r",
                              "DC 004.00 mV \r", "DC 005.00 mV \r", "DC 001.00 mV \r"}) {
        const auto port = OpenPort(meter.PortName());
        ASSERT_TRUE(port.IsOpen());
        port.Send("D");
        EXPECT_EQ(port.Read(kReplyWidth), reply);
    }
}

TEST(MeterSimProgramTest, LineGoesAwayAfterTheGivenNumberOfReplies) {
    MeterSimProcess meter({"--baud", "0", "--vanish-after", "1"});
    const auto port = OpenPort(meter.PortName());
    port.Send("D");
    EXPECT_EQ(port.Read(kReplyWidth), "DC 012.34 mV \r");
    EXPECT_TRUE(port.WaitForHangUp());
    EXPECT_EQ(meter.WaitForExit(), 0);
}

TEST(MeterSimProgramTest, LinksThePortAndRemovesTheLinkWhenTerminated) {
    const TempFolder folder("meter_sim_test");
    const std::filesystem::path link = folder / "meter.port";
    MeterSimProcess meter({"--link", link.string()});
    EXPECT_EQ(std::filesystem::read_symlink(link), "/dev/" + meter.PortName());
    EXPECT_EQ(meter.Stop(), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(link));
}

TEST(MeterSimProgramTest, RefusesABadOptionWithoutOpeningAPort) {
    MeterSimProcess meter({"--baud", "fast"});
    EXPECT_EQ(meter.PortName(), "");
    EXPECT_EQ(meter.WaitForExit(), 1);
}

}  // namespace
}  // namespace meter_sim_test
