// The meter-sim program as the recorder meets it in the other protocols: frames streamed on
// the pseudo-terminal unasked, and SCPI over TCP.

#include <gtest/gtest.h>

#include "support/line_end.h"
#include "support/meter_sim_process.h"
#include "tcp_connect.h"

namespace meter_sim_test {
namespace {

using namespace std::string_literals;
using testing_support::MeterSimProcess;
using testing_support::OpenPort;

struct StreamCase {
    const char* protocol;
    std::string frame;  // of the default wave, 12.34 mV
};

class StreamingMeterTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamingMeterTest, SendsWholeFramesUnaskedAtTheChipsBitRate) {
    MeterSimProcess meter({"--protocol", GetParam().protocol});
    const auto port = OpenPort(meter.PortName());
    const std::string& frame = GetParam().frame;
    EXPECT_EQ(port.Read(3 * frame.size()), frame + frame + frame);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, StreamingMeterTest,
    ::testing::Values(StreamCase{"fs9721",
                                 "\x17\x27\x3D\x40\x55\x65\x7B\x89\x9F\xA0\xB8\xC0\xD4\xE0"},
                      StreamCase{"fs9922", "+0123 4\x30\0\x40\x80\0\r\n"s},
                      StreamCase{"es51922", "401234;000:0\r\n"}));

TEST(StreamingMeterTest, SilentFramesAreLeftOutOfTheStream) {
    MeterSimProcess meter({"--protocol", "es51922", "--baud", "0", "--wave", "list:1,2,3",
                           "--fault", "silent", "--fault-every", "2"});
    const auto port = OpenPort(meter.PortName());
    EXPECT_EQ(port.Read(28), "400100;000:0\r\n400300;000:0\r\n");
}

TEST(StreamingMeterTest, SplitFrameComesWholeInTheEnd) {
    MeterSimProcess meter({"--protocol", "es51922", "--fault", "split"});
    const auto port = OpenPort(meter.PortName());
    EXPECT_EQ(port.Read(28), "401234;000:0\r\n401234;000:0\r\n");
}

TEST(StreamingMeterTest, NoiseComesBetweenTheFrames) {
    MeterSimProcess meter({"--protocol", "es51922", "--baud", "0", "--fault", "noise"});
    const auto port = OpenPort(meter.PortName());
    const std::string bytes = port.Read(2 * 19);
    ASSERT_EQ(bytes.size(), 38u);
    EXPECT_EQ(bytes.substr(5, 14), "401234;000:0\r\n");
    EXPECT_EQ(bytes.substr(24, 14), "401234;000:0\r\n");
}

class ScpiServerTest : public ::testing::Test {
protected:
    static int PortOf(const MeterSimProcess& meter) { return std::stoi(meter.PortName()); }
};

TEST_F(ScpiServerTest, PrintsThePortAndAnswersAQueryAndWhoItIs) {
    MeterSimProcess meter({"--listen", "0", "--wave", "constant:1.23456789"});
    const auto connection = ConnectTcp(PortOf(meter));
    ASSERT_TRUE(connection.IsOpen()) << meter.PortName();
    connection.Send("*IDN?\nCONF:VOLT:DC\r\nMEAS:VOLT:DC?\r\n");
    const std::string expected = "METER-SIM,SIMULATED DMM,0,1.0\n+1.23456789E-03\n";
    EXPECT_EQ(connection.Read(expected.size()), expected);
}

TEST_F(ScpiServerTest, TakesTheNextClientWhenOneCloses) {
    MeterSimProcess meter({"--listen", "0", "--wave", "list:1,2,3"});
    auto first = ConnectTcp(PortOf(meter));
    first.Send("READ?\n");
    EXPECT_EQ(first.Read(16), "+1.00000000E-03\n");
    // The second waits in the queue while the first is connected, and is answered after it.
    const auto second = ConnectTcp(PortOf(meter));
    ASSERT_TRUE(second.IsOpen());
    second.Send("READ?\n");
    first.Close();
    EXPECT_EQ(second.Read(16), "+2.00000000E-03\n");
}

TEST_F(ScpiServerTest, GoesAwayAfterItsRepliesAndComesBack) {
    MeterSimProcess meter(
        {"--listen", "0", "--wave", "list:1,2", "--vanish-after", "1", "--return-after", "200"});
    const auto before = ConnectTcp(PortOf(meter));
    before.Send("READ?\n");
    EXPECT_EQ(before.Read(16), "+1.00000000E-03\n");
    EXPECT_TRUE(before.WaitForHangUp());
    const auto after = ConnectTcpWhenListening(PortOf(meter));
    ASSERT_TRUE(after.IsOpen());
    after.Send("READ?\n");
    EXPECT_EQ(after.Read(16), "+2.00000000E-03\n");
}

TEST_F(ScpiServerTest, EndsAfterItsRepliesWithoutReturn) {
    MeterSimProcess meter({"--listen", "0", "--vanish-after", "1"});
    const auto connection = ConnectTcp(PortOf(meter));
    connection.Send("READ?\n");
    EXPECT_EQ(connection.Read(16), "+1.23400000E-02\n");
    EXPECT_TRUE(connection.WaitForHangUp());
    EXPECT_EQ(meter.WaitForExit(), 0);
}

}  // namespace
}  // namespace meter_sim_test
