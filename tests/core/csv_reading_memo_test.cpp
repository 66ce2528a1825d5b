#include "core/csv_reading_memo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
namespace {

using namespace std::string_literals;

TEST(CsvReadingMemo, GivesBackWhatItKeptForExactlyThatReading) {
    CsvReadingMemo memo;
    const std::string readings[] = {
        " 012.34", " 012.35", "", "1", "1\0"s, "0123456789abcdef", "0123456789abcdeF",
    };
    for (const std::string& reading : readings) {
        const CsvReadingMemo::Probe probe = memo.Prefetch(reading);
        EXPECT_EQ(memo.Find(probe), std::nullopt) << reading;
        memo.Keep(probe, "cells of " + reading);
    }
    for (const std::string& reading : readings)
        EXPECT_EQ(memo.Find(memo.Prefetch(reading)), "cells of " + reading) << reading;
    memo.Clear();
    for (const std::string& reading : readings)
        EXPECT_EQ(memo.Find(memo.Prefetch(reading)), std::nullopt) << reading;
}

// Every length a slot takes, each reading apart from the others by one byte.
TEST(CsvReadingMemo, TellsReadingsApartByAnyOfTheirBytes) {
    CsvReadingMemo memo;
    std::vector<std::string> readings;
    for (std::size_t size = 1; size <= 16; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            readings.push_back(std::string(size, 'a'));
            readings.back()[at] = 'b';
            readings.push_back(std::string(size, 'a'));
            readings.back()[at] = '\0';
        }
    }
    for (const std::string& reading : readings)
        memo.Keep(memo.Prefetch(reading), reading);
    for (const std::string& reading : readings)
        EXPECT_EQ(memo.Find(memo.Prefetch(reading)), reading) << testing::PrintToString(reading);
}

TEST(CsvReadingMemo, KeepsNothingTooLongForItsSlots) {
    CsvReadingMemo memo;
    const CsvReadingMemo::Probe tooLong = memo.Prefetch("0123456789abcdefg");
    const CsvReadingMemo::Probe reading = memo.Prefetch(" 012.34");
    memo.Keep(tooLong, "short");
    memo.Keep(reading, std::string(33, 'x'));
    EXPECT_EQ(memo.Find(tooLong), std::nullopt);
    EXPECT_EQ(memo.Find(reading), std::nullopt);
    memo.Keep(reading, std::string(32, 'x'));
    EXPECT_EQ(memo.Find(reading), std::string(32, 'x'));
}

// Readings that never come back fill no memory and no probe: the memo starts afresh.
TEST(CsvReadingMemo, TakesAnyNumberOfReadings) {
    CsvReadingMemo memo;
    for (int i = 0; i < 300'000; ++i) {
        const std::string reading = std::to_string(i);
        memo.Keep(memo.Prefetch(reading), reading);
        ASSERT_EQ(memo.Find(memo.Prefetch(reading)), reading);
    }
}

}  // namespace
}  // namespace core
