#include "core/meters/meter_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/reading.h"
#include "core/record_format.h"
#include "meter_frame_case.h"

namespace core {
namespace {

using namespace meter_cases;

struct LoggedCase {
    MeterValue value;
    std::string reading;
};

// The number a logged reading stands for, as the replay reads it back: a full range of 100
// makes the percent the reading itself.
double ReadBack(const std::string& reading) {
    return ConvertReading(reading + "\n", "100", '.').Percent();
}

// Half the last digit of a logged reading: 0.5 for " 230000." and " 12345.", 0.00005 for
// " 1.2346".
double HalfLastDigit(const std::string& reading) {
    const std::size_t decimals = reading.size() - 1 - reading.find('.');
    return 0.5 * std::pow(10.0, -static_cast<double>(decimals));
}

TEST(LoggedReading, WritesSevenColumnsThatReadBackToTheSameNumber) {
    const double kNan = std::numeric_limits<double>::quiet_NaN();
    const LoggedCase cases[] = {
        {Number(1.2346, "V"), " 1.2346"},
        {Number(1.23456, "V"), " 1.2346"},
        {Number(1.23455, "V"), " 1.2346"},
        {Number(-1.23455, "V"), "-1.2346"},
        {Number(1.23454, "V"), " 1.2345"},
        {Number(-0.0012, "V"), "-0.0012"},
        {Number(0.00004, "V"), " 0.0000"},
        {Number(0.00005, "V"), " 0.0001"},
        {Number(-0.00004, "V"), " 0.0000"},
        {Number(0.0, "V"), " 0.0000"},
        {Number(-0.0, "V"), " 0.0000"},
        {Number(12.34, "V"), " 12.340"},
        {Number(1234.56, "V"), " 1234.6"},
        {Number(12345.4, "V"), " 12345."},
        {Number(9.99996, "V"), " 10.000"},
        {Number(99999.5, "V"), " 100000."},
        {Number(230000, "V"), " 230000."},
        {Number(-123400000, "Ω"), "-123400000."},
        {Number(2147483647, "Ω"), " 2147483647."},
        {Number(2147483647.5, "Ω"), ""},
        {Number(1.2345e11, "Ω"), ""},
        {Number(1e300, "Ω"), ""},
        {Number(kNan, "V"), ""},
        {Number(std::numeric_limits<double>::infinity(), "V"), ""},
        {Overload("V"), ""},
        {Unreadable(), ""},
    };
    for (const LoggedCase& c : cases) {
        SCOPED_TRACE(c.reading);
        const std::string reading = LoggedReading(c.value);
        EXPECT_EQ(reading, c.reading);
        if (reading.empty()) continue;
        EXPECT_EQ(reading.find('.'), reading.rfind('.'));
        if (reading.size() > 7) {
            EXPECT_EQ(reading.back(), '.');
        }
        EXPECT_NEAR(ReadBack(reading), c.value.milli,
                    HalfLastDigit(reading) + std::fabs(c.value.milli) * 1e-7);
    }
}

// The replay draws a log line only when it holds digits, separators, blanks and "-": a logged
// reading's line is one, as a standard meter's is with its blank sign column.
TEST(LoggedReading, MakesASampleLineTheReplayReads) {
    for (const MeterValue& value : {Number(12.34, "V"), Number(-0.5, "V"), Number(0.0, "V"),
                                    Number(230000, "V"), Number(-123400000, "Ω")}) {
        const std::string line = SampleLine("1500", LoggedReading(value));
        const std::optional<LoggedSample> sample = ReadSampleLine(line);
        ASSERT_TRUE(sample) << line;
        EXPECT_EQ(sample->reading, LoggedReading(value));
    }
}

}  // namespace
}  // namespace core
