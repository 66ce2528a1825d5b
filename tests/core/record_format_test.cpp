#include "core/record_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "core/error.h"

namespace core {
namespace {

TEST(RecordHeader, TheOverwriteSettingDecidesTheColonAfterTheFullSpanLabel) {
    const RecordHeaderFields fields{"Sample&Condition\r\n", "3600", "14:05:09", "10"};
    EXPECT_EQ(
        RecordHeader(fields, true),
        "Sample&Condition\r\n\nX_Axsis_Full(sec):3600\n14:05:09\nDMM_Y_Axsis_Range:10mV\n\n@");
    EXPECT_EQ(RecordHeader(fields, false),
              "Sample&Condition\r\n\nX_Axsis_Full(sec)3600\n14:05:09\nDMM_Y_Axsis_Range:10mV\n\n@");
}

TEST(SampleLine, JoinsTheTicksAndTheReadingWithAComma) {
    EXPECT_EQ(SampleLine("312", " 012.34"), "312, 012.34");
    EXPECT_EQ(SampleLine("-500", ""), "-500,");
}

TEST(HasNonNumeric, LooksAtEveryCharacterButTheLast) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"x", false},
        {"12,3 4.5-6", false},
        {"1000, 1.234V", false},
        {"1000,+1.2345", true},
        {"A000,1", true},
        {"12\xE3\x81\x82", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(HasNonNumeric(text), expected) << text;
}

struct ReadCase {
    std::string line;
    std::optional<std::int32_t> milliseconds;
    std::string reading;
};

TEST(ReadSampleLine, TakesLinesOfDigitsAndSeparatorsLongerThanSevenWithAComma) {
    const ReadCase cases[] = {
        {"312, 012.34", 312, " 012.34"},
        {"123,4567", 123, "4567"},
        {" 1500, 1.2345", 1500, " 1.2345"},
        {"-500, 1.2345", -500, " 1.2345"},
        {"1000, 1.234V", 1000, " 1.234V"},  // the last character is not looked at
        {"12,3456", std::nullopt, ""},
        {"1000 1.2345", std::nullopt, ""},
        {"1000,+1.2345", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"@", std::nullopt, ""},
    };
    for (const ReadCase& c : cases) {
        const std::optional<LoggedSample> sample = ReadSampleLine(c.line);
        ASSERT_EQ(sample.has_value(), c.milliseconds.has_value()) << c.line;
        if (!sample) continue;
        EXPECT_EQ(sample->milliseconds, *c.milliseconds) << c.line;
        EXPECT_EQ(sample->reading, c.reading) << c.line;
    }
}

TEST(ReadSampleLine, TicksThatAreNoIntegerRaiseTheConversionError) {
    EXPECT_THROW(ReadSampleLine(", 1.2345"), ConversionError);
    EXPECT_THROW(ReadSampleLine("12.5, 1.2345"), ConversionError);
}

}  // namespace
}  // namespace core
