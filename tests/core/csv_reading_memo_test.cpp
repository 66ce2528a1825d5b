#include "core/csv_reading_memo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace core {
namespace {

using namespace std::string_literals;

TEST(CsvReadingMemo, GivesBackWhatItKeptForExactlyThatReading) {
    CsvReadingMemo memo;
    const std::string readings[] = {
        " 012.34", " 012.35", "", "1", "1\0"s, "0123456789abcdef", "0123456789abcdeF",
    };
    for (const std::string& reading : readings) {
        EXPECT_EQ(memo.Find(reading), std::nullopt) << reading;
        memo.Keep(reading, "cells of " + reading);
    }
    for (const std::string& reading : readings)
        EXPECT_EQ(memo.Find(reading), "cells of " + reading) << reading;
    memo.Clear();
    for (const std::string& reading : readings)
        EXPECT_EQ(memo.Find(reading), std::nullopt) << reading;
}

TEST(CsvReadingMemo, KeepsNothingTooLongForItsSlots) {
    CsvReadingMemo memo;
    memo.Keep("0123456789abcdefg", "short");
    memo.Keep(" 012.34", std::string(33, 'x'));
    EXPECT_EQ(memo.Find("0123456789abcdefg"), std::nullopt);
    EXPECT_EQ(memo.Find(" 012.34"), std::nullopt);
    memo.Keep(" 012.34", std::string(32, 'x'));
    EXPECT_EQ(memo.Find(" 012.34"), std::string(32, 'x'));
}

// Readings that never come back fill no memory and no probe: the memo starts afresh.
TEST(CsvReadingMemo, TakesAnyNumberOfReadings) {
    CsvReadingMemo memo;
    for (int i = 0; i < 300'000; ++i) {
        const std::string reading = std::to_string(i);
        memo.Keep(reading, reading);
        ASSERT_EQ(memo.Find(reading), reading);
    }
}

}  // namespace
}  // namespace core
