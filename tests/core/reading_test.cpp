#include "core/reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "core/error.h"
#include "core/reply_layout.h"
#include "core/text_conversion.h"

namespace core {
namespace {

using namespace std::string_literals;

// One sample as the main window handles it: the received reply, the range text, and what
// the percent, its texts and the kept reading come out as.
struct ReplyCase {
    std::string reply;
    std::string range;
    char separator;
    float percent;
    std::string generalText;
    std::string yValue;
    std::string voltageValue;
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << "reply " << testing::PrintToString(c.reply) << " range "
        << testing::PrintToString(c.range);
}

const ReplyCase kReplyCases[] = {
    {"AB 012.34CDEF\r", "100", '.', 12.34f, "12.3400001525879", "12.340", " 012.34"},
    {"AB 012.34CDEF\r", "10", '.', 123.4f, "123.400001525879", "123.40", " 012.34"},
    {"AB-0.1234CDEF\r", "1", '.', -12.34f, "-12.3400001525879", "-12.34", "-0.1234"},
    {"AB 001234CDEF\r", "1", '.', 0.01234f, "0.0123399998992682", "0.0123", " 001234"},
    {"AB 010.00CDEF\r", "10", '.', 100.0f, "100", "100", " 010.00"},
    {"AB 000.00CDEF\r", "100", '.', 0.0f, "0", "0", " 000.00"},
    {"AB  -1.23CDEF\r", "10", '.', -12.3f, "-12.3000001907349", "-12.30", "  -1.23"},
    {"AB12345.6CDEF\r", "100", '.', 12345.6f, "12345.599609375", "12345.", "12345.6"},
    {"AB1000.00CDEF\r", "100", '.', 0.01f, "0.00999999977648258", "0.0099", "1000.00"},
    {"AB 0.0001CDEF\r", "1000", '.', 0.00001f, "9.99999974737875E-6", "9.9999", " 0.0001"},
    {"AB 012.34CDEF\r", "0.001", '.', 1234000.0f, "1234000", "123400", " 012.34"},
    // Nothing had arrived.
    {"", "100", '.', 0.0f, "0", "0", ""},
    // A reply short of its final character or its trailing columns loses the last digit.
    {"AB 012.34CDEF", "100", '.', 1.23f, "1.23000001907349", "1.2300", " 012.34"},
    {"AB 012.34\r", "100", '.', 1.23f, "1.23000001907349", "1.2300", " 012.34"},
    // One character too many leaves a CR in the digits, which the integer reading refuses; the
    // kept reading ends before the line break.
    {"AB 012.34CDEF\r\n", "100", '.', 0.0f, "0", "0", " 012.34"},
    {"AB 012.34CDEF\r", " 100 ", '.', 12.34f, "12.3400001525879", "12.340", " 012.34"},
    {"AB 012.34CDEF\r", "1E2", '.', 12.34f, "12.3400001525879", "12.340", " 012.34"},
    {"AB 12345.CDEF\r", "100", '.', 12345.0f, "12345", "12345", " 12345."},
    {"AB+012.34CDEF\r", "100", '.', 12.34f, "12.3400001525879", "12.340", "+012.34"},
    {"AB 012.34CDEF\r", "-100", '.', -12.34f, "-12.3400001525879", "-12.34", " 012.34"},
    {"AB 000.00CDEF\r", "-100", '.', -0.0f, "0", "0", " 000.00"},
    // The reading's point stays "." whatever the range's separator is.
    {"AB 012.34CDEF\r", "0,001", ',', 1234000.0f, "1234000", "123400", " 012.34"},
    {"AB 012.34CDEF\r", "10", ',', 123.4f, "123,400001525879", "123,40", " 012.34"},
    // 134219000 is halfway between two floats; only the extended quotient still knows that
    // the double 0.1 lies above 0.1, which puts the percent below the halfway point.
    {"AB134219.CDEF\r", "0.1", '.', 134218992.0f, "134218992", "134218", "134219."},
    // Percents too small for single precision give a denormal or zero without an error.
    {"AB 0.0001CDEF\r", "1e40", '.', 1e-42f, "1.00052710352792E-42", "1.0005", " 0.0001"},
    {"AB 0.0001CDEF\r", "1e300", '.', 0.0f, "0", "0", " 0.0001"},
};

class ReplyConversion : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyConversion, TrimConvertShowKeep) {
    const ReplyCase& c = GetParam();
    std::string voltageValue = c.reply;
    const ConvertedReading converted = ConvertReply(voltageValue, c.range, c.separator);
    const float percent = converted.Percent();
    EXPECT_EQ(percent, c.percent);
    EXPECT_EQ(std::signbit(percent), std::signbit(c.percent));
    EXPECT_EQ(FloatToStr(percent, c.separator), c.generalText);
    EXPECT_EQ(converted.YValueText(), c.yValue);
    EXPECT_EQ(voltageValue, c.voltageValue);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyConversion, testing::ValuesIn(kReplyCases));

// The replay converts a logged reading plus a line feed and must plot what the live sample
// of a well-formed reply plotted.
TEST(ReplayConversion, LoggedReadingGivesTheLivePercent) {
    for (const ReplyCase& c : kReplyCases) {
        if (c.reply.size() != reply_layout::kReplyWidth) continue;
        SCOPED_TRACE(testing::PrintToString(c));
        const ConvertedReading converted =
            ConvertReading(c.voltageValue + "\n", c.range, c.separator);
        EXPECT_EQ(converted.Percent(), c.percent);
        EXPECT_EQ(converted.YValueText(), c.yValue);
    }
}

// The numeric form gives the percent where the reading is a number and nothing where
// ConvertReading counted it as 0; the range's errors stay those of ConvertReading.
TEST(NumericConversion, TellsAReadingThatIsNotANumber) {
    const std::pair<std::string, std::optional<float>> cases[] = {
        {" 012.34\n", 12.34f},         {" 000.00\n", 0.0f},
        {"-000.00\n", 0.0f},           {" 0\n", 0.0f},
        {"-0.1234\n", -0.1234f},       {"    O.L\n", std::nullopt},
        {" 00OL\n", std::nullopt},     {"\n", std::nullopt},
        {" \n", std::nullopt},         {"-\n", std::nullopt},
        {" 012.34\r\n", std::nullopt},
    };
    for (const auto& [reading, percent] : cases) {
        SCOPED_TRACE(testing::PrintToString(reading));
        const std::optional<ConvertedReading> numeric = ConvertNumericReading(reading, "100", '.');
        ASSERT_EQ(numeric.has_value(), percent.has_value());
        const float counted = ConvertReading(reading, "100", '.').Percent();
        EXPECT_EQ(counted, percent.value_or(0.0f));
        if (numeric) {
            EXPECT_EQ(numeric->Percent(), counted);
        }
    }
    EXPECT_THROW(ConvertNumericReading("    O.L\n", "abc", '.'), ConversionError);
    EXPECT_THROW(ConvertNumericReading("    O.L\n", "0", '.'), MathError);
}

// "MathError: <message>", "ConversionError: <message>", "other" or "none".
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const MathError& e) {
        return "MathError: "s + e.what();
    } catch (const ConversionError& e) {
        return "ConversionError: "s + e.what();
    } catch (...) {
        return "other";
    }
    return "none";
}

struct FailureCase {
    std::string reply;
    std::string range;
    std::string error;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << "reply " << testing::PrintToString(c.reply) << " range "
        << testing::PrintToString(c.range);
}

const FailureCase kFailureCases[] = {
    {"AB 012.34CDEF\r", "abc", "ConversionError: 'abc' は有効な浮動小数点数ではありません"},
    {"AB 012.34CDEF\r", "100mV", "ConversionError: '100mV' は有効な浮動小数点数ではありません"},
    {"AB 012.34CDEF\r", "", "ConversionError: '' は有効な浮動小数点数ではありません"},
    {"AB 012.34CDEF\r", "1e5000", "ConversionError: '1e5000' は有効な浮動小数点数ではありません"},
    {"AB 000.00CDEF\r", "0", "MathError: 浮動小数点数の無効な演算"},
    {"", "0", "MathError: 浮動小数点数の無効な演算"},
    {"AB 012.34CDEF\r", "0", "MathError: 浮動小数点数のゼロ除算"},
    {"AB-0.1234CDEF\r", "-0.0", "MathError: 浮動小数点数のゼロ除算"},
    // A range that underflows double precision to zero divides by zero as well.
    {"AB 012.34CDEF\r", "1e-400", "MathError: 浮動小数点数のゼロ除算"},
    // The range itself, then range times q, leave double precision.
    {"AB 012.34CDEF\r", "1e400", "MathError: 浮動小数点数のオーバーフロー"},
    {"AB 012.34CDEF\r", "-1e400", "MathError: 浮動小数点数のオーバーフロー"},
    {"AB 012.34CDEF\r", "1e307", "MathError: 浮動小数点数のオーバーフロー"},
    // The percent leaves single precision.
    {"AB 012.34CDEF\r", "1e-36", "MathError: 浮動小数点数のオーバーフロー"},
    {"AB-012.34CDEF\r", "1e-36", "MathError: 浮動小数点数のオーバーフロー"},
    {"AB 012.34CDEF\r", "1e-320", "MathError: 浮動小数点数のオーバーフロー"},
};

class ReadingFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ReadingFailure, RaisesTheErrorOfItsStep) {
    const FailureCase& c = GetParam();
    std::string voltageValue = c.reply;
    EXPECT_EQ(ErrorOf([&] { ConvertReply(voltageValue, c.range, '.'); }), c.error);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ReadingFailure, testing::ValuesIn(kFailureCases));

// A reply or range made of random bytes, or of the characters a meter and a user type.
class RandomTexts {
public:
    std::string Reply() {
        return Pick(3) == 0 ? Bytes(Pick(40)) : FromAlphabet(" +-.0123456789\r\n", Pick(18));
    }

    std::string Range() {
        switch (Pick(3)) {
            case 0:
                return Bytes(Pick(12));
            case 1:
                return FromAlphabet(" +-.,eE0123456789", Pick(10));
            default:
                return FromAlphabet("-0123456789", 1 + Pick(4)) + "." +
                       FromAlphabet("0123456789", Pick(4)) + "e" +
                       std::to_string(static_cast<int>(Pick(800)) - 400);
        }
    }

private:
    std::size_t Pick(std::size_t bound) { return random_() % bound; }

    std::string Bytes(std::size_t length) {
        std::string text;
        while (text.size() < length)
            text += static_cast<char>(Pick(256));
        return text;
    }

    std::string FromAlphabet(const std::string& alphabet, std::size_t length) {
        std::string text;
        while (text.size() < length)
            text += alphabet[Pick(alphabet.size())];
        return text;
    }

    std::mt19937 random_{1234};
};

TEST(ReadingRobustness, AnyReplyAndRangeGiveAPercentOrARecorderError) {
    RandomTexts texts;
    int percents = 0;
    int mathErrors = 0;
    int conversionErrors = 0;
    for (int i = 0; i < 50000; ++i) {
        std::string voltageValue = texts.Reply();
        const std::string range = texts.Range();
        try {
            const ConvertedReading converted = ConvertReply(voltageValue, range, '.');
            ASSERT_TRUE(std::isfinite(converted.Percent()));
            ASSERT_LE(converted.YValueText().size(), 6u);
            ++percents;
        } catch (const MathError&) {
            ++mathErrors;
        } catch (const ConversionError&) {
            ++conversionErrors;
        }
    }
    EXPECT_GT(percents, 0);
    EXPECT_GT(mathErrors, 0);
    EXPECT_GT(conversionErrors, 0);
}

}  // namespace
}  // namespace core
