// What the meter's bytes do to the log: whatever a reply holds, each sample stays one line,
// and a backlog gives way to the newest reply at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/replay.h"
#include "session_fixture.h"
#include "support/case_name.h"
#include "support/line_end.h"

namespace {

using testing_support::SessionTest;
using testing_support::WatchPort;

std::string Reply(const char* reading) {
    return std::string("AB") + reading + "CDEF\r";
}

std::string Replies(int from, int to) {
    std::string bytes;
    for (int n = from; n <= to; ++n) {
        const std::string digits = std::to_string(n % 100);
        bytes += Reply((" 000." + std::string(2 - digits.size(), '0') + digits).c_str());
    }
    return bytes;
}

struct MeterCase {
    const char* name;
    std::vector<std::string> sent;  // what the meter has sent before each sample
    std::vector<std::string> readings;
};

void PrintTo(const MeterCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordCounter : public core::ReplayTarget {
public:
    void NextRecord() override { ++records; }
    void PlotSample(std::int32_t, const std::string&) override {}
    int records = 0;
};

class MeterBytes : public SessionTest, public ::testing::WithParamInterface<MeterCase> {
protected:
    std::vector<std::string> Readings() const {
        std::vector<std::string> readings;
        for (int i = 3; i < session.DataStock.Count() - 1; ++i) {
            const std::string line = session.DataStock.Strings(i);
            readings.push_back(line.substr(line.find(',') + 1));
        }
        return readings;
    }

    // Opened before the port, to see the bytes arrive.
    const testing_support::LineEnd side = WatchPort(meter.Name());
};

TEST_P(MeterBytes, EverySampleStaysOneLineWithTheNewestReading) {
    ConnectMeter();
    ChooseTimeSpan(0);
    session.StartRecord();
    for (const std::string& bytes : GetParam().sent) {
        meter.Send(bytes);
        ASSERT_TRUE(side.WaitForArrival(bytes.size()));
        TickAfter(500);
    }
    session.StartRecord();
    // Notes, header, one line per sample, the stop mark.
    const auto samples = static_cast<int>(GetParam().sent.size());
    EXPECT_EQ(session.DataStock.Count(), samples + 4);
    EXPECT_EQ(Readings(), GetParam().readings);

    const std::string path = TempPath("meter.dat");
    session.DataStock.SaveToFile(path);
    core::RecordLog reloaded;
    reloaded.LoadFromFile(path);
    // Only the line feeds of the header become lines of their own; the replay finds one record.
    EXPECT_EQ(reloaded.Count(), session.DataStock.Count() + 5);
    RecordCounter replayed;
    core::ReplayLines(reloaded, replayed);
    EXPECT_EQ(replayed.records, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, MeterBytes,
    ::testing::Values(
        MeterCase{"OneReplyEachSample",
                  {Reply(" 000.51"), Reply("-012.34"), Reply(" 001234")},
                  {" 000.51", "-012.34", " 001234"}},
        MeterCase{"RepliesEndingInCrLf",
                  {Reply(" 000.51") + "\n", Reply(" 000.52") + "\n"},
                  {" 000.51", " 000.52"}},
        MeterCase{"MarksAndLineBreaksInsideAReply",
                  {"AB 0\r\n$\r\n@\r\n12CDEF\r", "AB 0\n@\n$\n12CDEF\r", Reply(" 000.53")},
                  {" 0", " 0", " 000.53"}},
        // Small enough for the pseudo-terminal to hand over in one piece.
        MeterCase{"BurstWithoutALineEnd",
                  {std::string(3'000, '7'), Reply(" 000.52"), Reply(" 000.53")},
                  {"", " 000.52", " 000.53"}},
        MeterCase{"BacklogOfReplies", {Replies(1, 40), Reply(" 000.41")}, {" 000.40", " 000.41"}},
        MeterCase{
            "JustOverOneRead", {Replies(1, 7) + "AB 000.", "08CDEF\r"}, {" 000.07", " 000.08"}},
        MeterCase{"BacklogEndingInsideAReply",
                  {Replies(1, 20) + "AB 000.2", "1CDEF\r"},
                  {" 000.20", " 000.21"}}),
    testing_support::CaseName());

}  // namespace
