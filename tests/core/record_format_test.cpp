/*
 * Checks the text form of a record in both directions: the header and sample lines that are
 * written, and the readers that take them apart again. Most tests run a table of literal inputs
 * through one function and compare the parts that come back, with nullopt standing for a refused
 * line. SplitSampleLine and ReadSampleLine divide the same kind of line under different rules, so
 * their tables disagree on purpose about short lines, signs and bad ticks.
 */
#include "core/record_format.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/error.h"

namespace core {
namespace {

TEST(RecordHeader, TheOverwriteSettingDecidesTheColonAfterTheFullSpanLabel) {
    // The condition text brings its own CR LF, while the breaks the header adds are lone LFs.
    const RecordHeaderFields fields{"Sample&Condition\r\n", "3600", "14:05:09", "10"};
    EXPECT_EQ(
        RecordHeader(fields, true),
        "Sample&Condition\r\n\nX_Axsis_Full(sec):3600\n14:05:09\nDMM_Y_Axsis_Range:10mV\n\n@");
    EXPECT_EQ(RecordHeader(fields, false),
              "Sample&Condition\r\n\nX_Axsis_Full(sec)3600\n14:05:09\nDMM_Y_Axsis_Range:10mV\n\n@");
}

struct HeaderCase {
    // Topmost line first, as a reloaded record holds them: span label, time, range and the blank
    // line directly above the mark.
    std::array<std::string_view, 4> linesAbove;
    std::optional<std::string_view> timeOfDay;
    std::optional<std::string_view> range;
};

TEST(ReadRecordHeader, ReadsTheLinesAboveTheStartMarkOnlyWhereTheyStandAsWritten) {
    // The time is passed on unchecked, so "25:61:00" comes back as it is. A range that does not
    // end in mV loses only the range, whereas a wrong label, a missing span or a filled last line
    // loses both values. An empty range before mV is a value, not nullopt.
    const HeaderCase cases[] = {
        {{"X_Axsis_Full(sec):3600", "15:10:24", "DMM_Y_Axsis_Range:10mV", ""}, "15:10:24", "10"},
        {{"X_Axsis_Full(sec)60", "3:04:05 PM", "DMM_Y_Axsis_Range:0,5mV", ""}, "3:04:05 PM", "0,5"},
        {{"X_Axsis_Full(sec):3600", "25:61:00", "DMM_Y_Axsis_Range:mV", ""}, "25:61:00", ""},
        {{"X_Axsis_Full(sec):3600", "15:10:24", "DMM_Y_Axsis_Range:10V", ""},
         "15:10:24",
         std::nullopt},
        {{"X_Axsis_Full(sec):3600", "15:10:24", "DMM_Y_Axsis_Range:10mV", "notes"},
         std::nullopt,
         std::nullopt},
        {{"X_Axsis_Full(sec):", "15:10:24", "DMM_Y_Axsis_Range:10mV", ""},
         std::nullopt,
         std::nullopt},
        {{"notes", "X_Axsis_Full(sec):3600", "15:10:24", "DMM_Y_Axsis_Range:10mV"},
         std::nullopt,
         std::nullopt},
        {{"", "", "", ""}, std::nullopt, std::nullopt},
    };
    for (const HeaderCase& c : cases) {
        const LoggedHeader header = ReadRecordHeader(c.linesAbove);
        EXPECT_EQ(header.timeOfDay, c.timeOfDay) << c.linesAbove[1];
        EXPECT_EQ(header.rangeMillivolts, c.range) << c.linesAbove[2];
    }
}

TEST(SampleLine, JoinsTheTicksAndTheReadingWithAComma) {
    EXPECT_EQ(SampleLine("312", " 012.34"), "312, 012.34");
    // An empty reading still gets its comma, and no blank is added; the one in the line above
    // belongs to the reading.
    EXPECT_EQ(SampleLine("-500", ""), "-500,");
}

TEST(SplitSampleLine, TakesEveryLineWithIntegerTicksBeforeItsFirstComma) {
    // Ticks must fit 32 bits, so 2147483648 is refused. The lowest value is written as -2147483647
    // - 1 because 2147483648 is no int literal. A leading $ marks hexadecimal, so "$10" gives 16.
    const std::pair<std::string_view, std::optional<SampleLineParts>> cases[] = {
        {"312, 012.34", SampleLineParts{312, " 012.34"}},
        {"5,OL", SampleLineParts{5, "OL"}},
        {"-500,", SampleLineParts{-500, ""}},
        {"7,a,b", SampleLineParts{7, "a,b"}},
        {"2147483647,1", SampleLineParts{2147483647, "1"}},
        {"-2147483648,1", SampleLineParts{-2147483647 - 1, "1"}},
        {"2147483648,1", std::nullopt},
        // Ticks as the replay reads them, leading blanks and all.
        {"+5,1", SampleLineParts{5, "1"}},
        {" 500, 012.34", SampleLineParts{500, " 012.34"}},
        {"$10,1", SampleLineParts{16, "1"}},
        {"5 ,1", std::nullopt},
        {"-,1", std::nullopt},
        {",1", std::nullopt},
        {"12a,3", std::nullopt},
        {"12", std::nullopt},
        {"@", std::nullopt},
    };
    for (const auto& [line, parts] : cases) {
        const std::optional<SampleLineParts> split = SplitSampleLine(line);
        // ASSERT ends the test on a mismatch, so past the next line both optionals hold a value.
        ASSERT_EQ(split.has_value(), parts.has_value()) << line;
        if (!split) continue;
        EXPECT_EQ(split->milliseconds, parts->milliseconds) << line;
        EXPECT_EQ(split->reading, parts->reading) << line;
    }
}

TEST(HasNonNumeric, LooksAtEveryCharacterButTheLast) {
    // The last byte is skipped, not the last character: the three-byte character at the end still
    // shows its first two bytes and counts as non-numeric.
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
    // "123,4567" has eight characters and is read; "12,3456" has seven and is refused.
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
    // These lines pass the length, character and comma checks, so the bad ticks are reached and
    // throw, where SplitSampleLine would return nullopt for the same ticks.
    EXPECT_THROW(ReadSampleLine(", 1.2345"), ConversionError);
    EXPECT_THROW(ReadSampleLine("12.5, 1.2345"), ConversionError);
}

}  // namespace
}  // namespace core
