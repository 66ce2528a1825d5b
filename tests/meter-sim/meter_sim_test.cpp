// The engine run on a thread of the test, talked to over its pseudo-terminal.

#include "meter_sim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/reply_layout.h"
#include "support/file_bytes.h"
#include "support/line_end.h"
#include "support/temp_folder.h"

namespace meter_sim {
namespace {

using core::reply_layout::kReplyWidth;

using testing_support::OpenPort;

class RunningMeter {
public:
    explicit RunningMeter(const std::vector<std::string>& args)
        : meter_(ParseOptions(args)), thread_([this] { meter_.Run(stop_); }) {}
    ~RunningMeter() {
        stop_ = true;
        thread_.join();
    }
    std::string PortName() const { return meter_.PortName(); }

private:
    MeterSim meter_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class QueryLogTest : public ::testing::Test {
protected:
    std::string LogText() const { return testing_support::ReadBytes(log_path_); }

    const testing_support::TempFolder folder_{"meter_sim_test"};
    const std::string log_path_ = folder_ / "queries.log";
};

TEST_F(QueryLogTest, LogsEveryQueryBeforeAnsweringIt) {
    RunningMeter meter({"--terminator", "cr", "--baud", "0", "--count-log", log_path_});
    const auto port = OpenPort(meter.PortName());
    port.Send("D\rD\r");
    EXPECT_EQ(port.Read(28), "DC 012.34 mV \rDC 012.34 mV \r");
    EXPECT_EQ(LogText(), "query 1\nquery 2\n");
}

TEST_F(QueryLogTest, WaitsForTheChosenTerminator) {
    RunningMeter meter({"--terminator", "lf", "--baud", "0", "--count-log", log_path_});
    const auto port = OpenPort(meter.PortName());
    port.Send("D\rD\n");
    EXPECT_EQ(port.Read(kReplyWidth), "DC 012.34 mV \r");
    // The reply came after every byte sent had been taken in.
    EXPECT_EQ(LogText(), "query 1\n");
}

TEST(MeterSimTest, FloodsWithoutBeingAsked) {
    RunningMeter meter({"--fault", "flood", "--baud", "0", "--wave", "list:1,2"});
    const auto port = OpenPort(meter.PortName());
    EXPECT_EQ(port.Read(28), "DC 001.00 mV \rDC 002.00 mV \r");
}

TEST(MeterSimTest, ReplyForARecorderThatHasGoneIsNotHandedToTheNextOne) {
    RunningMeter meter({"--baud", "0", "--delay", "1000", "--wave", "list:1,2"});
    {
        const auto first = OpenPort(meter.PortName());
        first.Send("D");
    }
    // The meter sees the hang-up within one turn of its loop (50 ms at most), and nothing
    // outside it shows that it has: real time has to pass, long before the first reply is due.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto second = OpenPort(meter.PortName());
    second.Send("D");
    EXPECT_EQ(second.Read(kReplyWidth), "DC 002.00 mV \r");
}

TEST_F(QueryLogTest, ScpiMeterAnswersQueryLinesAndLogsItsSetUp) {
    RunningMeter meter({"--protocol", "scpi", "--baud", "0", "--count-log", log_path_});
    const auto port = OpenPort(meter.PortName());
    port.Send("*IDN?\r\nCONF:VOLT:DC 10\nMEAS:VOLT:DC?\n");
    const std::string expected = "METER-SIM,SIMULATED DMM,0,1.0\n+1.23400000E-02\n";
    EXPECT_EQ(port.Read(expected.size()), expected);
    EXPECT_EQ(LogText(), "query 1\nsetup CONF:VOLT:DC 10\nquery 2\n");
}

TEST(MeterSimTest, DoubleSendsTwoFramesBackToBack) {
    RunningMeter meter({"--protocol", "es51922", "--baud", "0", "--wave", "list:1,2,3,4", "--fault",
                        "double", "--fault-every", "2"});
    const auto port = OpenPort(meter.PortName());
    EXPECT_EQ(port.Read(42), "400100;000:0\r\n400200;000:0\r\n400300;000:0\r\n");
}

}  // namespace
}  // namespace meter_sim
