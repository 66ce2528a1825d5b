#include "core/text_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/error.h"
#include "support/expect_error.h"

namespace core {
namespace {

using namespace std::string_literals;
using testing_support::ExpectError;

struct IntCase {
    std::string text;
    std::optional<std::int32_t> value;  // nullopt: refused
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

const IntCase kIntCases[] = {
    {"0", 0},
    {"12", 12},
    {" 12", 12},
    {"   -7", -7},
    {"+5", 5},
    {"007", 7},
    {"-0", 0},
    {"2147483647", INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"000000000002147483647", INT32_MAX},
    {"$FFFFFFFF", -1},
    {"$7fffffff", INT32_MAX},
    {"0x80000000", INT32_MIN},
    {"0X1f", 31},
    {"x10", 16},
    {"X0", 0},
    {"$000000001", 1},
    {"  $A", 10},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"12 ", std::nullopt},
    {"1 2", std::nullopt},
    {"\t12", std::nullopt},
    {"12\r", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"+-1", std::nullopt},
    {"-+1", std::nullopt},
    {"--1", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"- 1", std::nullopt},
    {"-$1", std::nullopt},
    {"$-1", std::nullopt},
    {"$+1", std::nullopt},
    {"x", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"00x1", std::nullopt},
    {"$100000000", std::nullopt},
    {"$G", std::nullopt},
    {"0x1g", std::nullopt},
    {"1.0", std::nullopt},
    {"1e3", std::nullopt},
    {"１２", std::nullopt},
    {"12\0"s, std::nullopt},
};

class IntSyntax : public testing::TestWithParam<IntCase> {};

TEST_P(IntSyntax, RaisingAndOptionalFormsAgree) {
    const IntCase& c = GetParam();
    EXPECT_EQ(TryStrToInt(c.text), c.value);
    if (c.value) {
        EXPECT_EQ(StrToInt(c.text), *c.value);
        return;
    }
    ExpectError<ConversionError>([&] { StrToInt(c.text); },
                                 "'" + c.text + "' は数値ではありません");
}

INSTANTIATE_TEST_SUITE_P(Texts, IntSyntax, testing::ValuesIn(kIntCases));

struct FloatCase {
    std::string text;
    char separator;
    std::optional<long double> value;  // nullopt: refused
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text) << " with '" << c.separator << "'";
}

const FloatCase kFloatCases[] = {
    {"100", '.', 100.0L},
    {" 100 ", '.', 100.0L},
    {"1E2", '.', 100.0L},
    {"1e+2", '.', 100.0L},
    {"-1.5e-3", '.', -1.5e-3L},
    {"+0.001", '.', 0.001L},
    {"1.", '.', 1.0L},
    {".5", '.', 0.5L},
    {"-.5E1", '.', -5.0L},
    {"0", '.', 0.0L},
    {"1,5", ',', 1.5L},
    {"0.1", '.', 0.1L},
    {"1e4000", '.', 1e4000L},
    {"1e-5000", '.', 0.0L},
    {"1e-4940", '.', 1e-4940L},
    {"123456789012345678901234567890", '.', 123456789012345678901234567890.0L},
    {"1.18973149535723176502e+4932", '.', LDBL_MAX},
    {"", '.', std::nullopt},
    {"  ", '.', std::nullopt},
    {".", '.', std::nullopt},
    {"-", '.', std::nullopt},
    {"+.", '.', std::nullopt},
    {"100mV", '.', std::nullopt},
    {"1,5", '.', std::nullopt},
    {"1.5", ',', std::nullopt},
    {"1,000.5", '.', std::nullopt},
    {"1 000", '.', std::nullopt},
    {"1.2.3", '.', std::nullopt},
    {"1e", '.', std::nullopt},
    {"1e+", '.', std::nullopt},
    {"e5", '.', std::nullopt},
    {".e5", '.', std::nullopt},
    {"1e2.5", '.', std::nullopt},
    {"+-1", '.', std::nullopt},
    {"0x10", '.', std::nullopt},
    {"$10", '.', std::nullopt},
    {"inf", '.', std::nullopt},
    {"nan", '.', std::nullopt},
    {"\t1", '.', std::nullopt},
    {"1\r", '.', std::nullopt},
    {"1e5000", '.', std::nullopt},
    {"-1e5000", '.', std::nullopt},
    {"1.2e4932", '.', std::nullopt},
};

class FloatSyntax : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatSyntax, ValueOrConversionError) {
    const FloatCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(StrToFloat(c.text, c.separator), *c.value);
        return;
    }
    ExpectError<ConversionError>([&] { StrToFloat(c.text, c.separator); },
                                 "'" + c.text + "' は有効な浮動小数点数ではありません");
}

INSTANTIATE_TEST_SUITE_P(Texts, FloatSyntax, testing::ValuesIn(kFloatCases));

struct GeneralCase {
    float value;
    char separator;
    std::string text;
};

void PrintTo(const GeneralCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

const GeneralCase kGeneralCases[] = {
    {0.0f, '.', "0"},
    {-0.0f, '.', "0"},
    {12.34f, '.', "12.3400001525879"},
    {-12.34f, '.', "-12.3400001525879"},
    {12.34f, ',', "12,3400001525879"},
    {0.01234f, '.', "0.0123399998992682"},
    {0.01f, '.', "0.00999999977648258"},
    {1e-5f, '.', "9.99999974737875E-6"},
    {1e-5f, ',', "9,99999974737875E-6"},
    {12345.6f, '.', "12345.599609375"},
    {1234000.0f, '.', "1234000"},
    {100.0f, '.', "100"},
    {-1.0f, '.', "-1"},
    {0.5f, '.', "0.5"},
    {123456789.0f, '.', "123456792"},
    {1e14f, '.', "100000000376832"},
    // Fixed notation ends below 1e15 and starts at 0.0001.
    {1e15f, '.', "999999986991104"},
    {std::nextafter(1e15f, 2e15f), '.', "1.00000005409997E15"},
    {1e-4f, '.', "9.99999974737875E-5"},
    {std::nextafter(1e-4f, 1.0f), '.', "0.000100000004749745"},
    // The 18-digit rounding turns ...4999 into ...500, which then rounds up.
    {std::bit_cast<float>(0x3dab53bfu), '.', "0.0836558267474175"},
    {std::bit_cast<float>(0x3d05b77eu), '.', "0.03264569491148"},
    {FLT_MAX, '.', "3.40282346638529E38"},
    {FLT_MIN, '.', "1.17549435082229E-38"},
    {-std::numeric_limits<float>::denorm_min(), '.', "-1.40129846432482E-45"},
    {std::numeric_limits<float>::infinity(), '.', "INF"},
    {-std::numeric_limits<float>::infinity(), '.', "-INF"},
    {std::numeric_limits<float>::quiet_NaN(), '.', "NAN"},
};

class GeneralFormat : public testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralFormat, Text) {
    EXPECT_EQ(FloatToStr(GetParam().value, GetParam().separator), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, GeneralFormat, testing::ValuesIn(kGeneralCases));

// Reference for the general format, built from the float's exact value with plain
// big-number arithmetic on decimal limbs.
class ExactDecimal {
public:
    // A finite float is m * 2^e with integer m; for e < 0 that is m * 5^-e / 10^-e.
    explicit ExactDecimal(float value) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        negative_ = (bits >> 31) != 0;
        const int biased = static_cast<int>((bits >> 23) & 0xff);
        const std::uint32_t fraction = bits & 0x7fffff;
        const std::uint32_t m = biased == 0 ? fraction : fraction | 0x800000;
        const int e = (biased == 0 ? 1 : biased) - 150;
        limbs_ = {m};
        for (int n = e; n > 0; n -= 29)
            MultiplyBy(std::uint64_t{1} << std::min(n, 29));
        for (int n = -e; n > 0; n -= 13)
            MultiplyBy(Power(5, std::min(n, 13)));
        digits_ = DigitText();
        pointShift_ = std::max(0, -e);
    }

    bool IsZero() const { return digits_ == "0"; }
    bool Negative() const { return negative_; }
    const std::string& Digits() const { return digits_; }
    // Power of ten of the first digit.
    int Exponent() const { return static_cast<int>(digits_.size()) - 1 - pointShift_; }

private:
    static constexpr std::uint64_t kBase = 1000000000;

    static std::uint64_t Power(std::uint64_t base, int n) {
        std::uint64_t p = 1;
        while (n-- > 0)
            p *= base;
        return p;
    }

    void MultiplyBy(std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : limbs_) {
            const std::uint64_t product = limb * factor + carry;
            limb = product % kBase;
            carry = product / kBase;
        }
        while (carry > 0) {
            limbs_.push_back(carry % kBase);
            carry /= kBase;
        }
    }

    std::string DigitText() const {
        std::string text;
        for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
            std::string part = std::to_string(*limb);
            text += text.empty() ? part : std::string(9 - part.size(), '0') + part;
        }
        const std::size_t first = text.find_first_not_of('0');
        return first == std::string::npos ? "0" : text.substr(first);
    }

    bool negative_ = false;
    std::vector<std::uint64_t> limbs_;
    std::string digits_;
    int pointShift_ = 0;
};

// Keeps n significant digits, rounding half up; a carry out of the first digit moves the
// exponent.
void RoundHalfUp(std::string& digits, int& exponent, std::size_t n) {
    if (digits.size() <= n) return;
    const bool up = digits[n] >= '5';
    digits.resize(n);
    for (std::size_t i = n; up && i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            break;
        }
        digits[i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
}

std::string ReferenceGeneralText(float value, char separator) {
    const ExactDecimal exact(value);
    if (exact.IsZero()) return "0";
    std::string digits = exact.Digits();
    int exponent = exact.Exponent();
    RoundHalfUp(digits, exponent, 18);
    RoundHalfUp(digits, exponent, 15);
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string text;
    if (exponent < -4 || exponent >= 15) {
        if (digits.size() > 1) digits.insert(1, 1, separator);
        text = digits + "E" + std::to_string(exponent);
    } else {
        // Pad so that the first character is the units digit, then place the separator.
        if (exponent < 0) digits.insert(0, static_cast<std::size_t>(-exponent), '0');
        const std::size_t units = static_cast<std::size_t>(std::max(exponent, 0)) + 1;
        if (digits.size() < units) digits.append(units - digits.size(), '0');
        if (digits.size() > units) digits.insert(units, 1, separator);
        text = digits;
    }
    return (exact.Negative() ? "-" : "") + text;
}

// Random finite bit patterns: half anywhere (denormals and huge values included), half in
// the band where the fixed notation is used.
std::vector<float> RandomFloats(std::size_t count) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<std::uint32_t> anyBits;
    std::uniform_int_distribution<std::uint32_t> fixedExponent(110, 180);
    std::vector<float> values;
    while (values.size() < count) {
        std::uint32_t bits = anyBits(random);
        if (values.size() % 2 == 1) bits = (bits & 0x807fffffu) | (fixedExponent(random) << 23);
        const float value = std::bit_cast<float>(bits);
        if (std::isfinite(value)) values.push_back(value);
    }
    return values;
}

TEST(GeneralFormatReference, RandomFloatsMatchExactDecimalRounding) {
    int failures = 0;
    for (const float value : RandomFloats(200000)) {
        const std::string expected = ReferenceGeneralText(value, '.');
        const std::string actual = FloatToStr(value, '.');
        if (actual == expected) continue;
        ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(value) << ": "
                      << actual << " != " << expected;
        if (++failures == 10) break;
    }
}

TEST(IntToStr, DecimalText) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(42), "42");
    EXPECT_EQ(IntToStr(-7), "-7");
    EXPECT_EQ(IntToStr(INT32_MAX), "2147483647");
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
}

struct DeleteCase {
    std::string text;
    int pos;
    int count;
    std::string result;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text) << " at " << c.pos << " count " << c.count;
}

const DeleteCase kDeleteCases[] = {
    {"abcdef", 1, 2, "cdef"},    {"abcdef", 3, 1, "abdef"},
    {"abcdef", 6, 1, "abcde"},   {"abcdef", 5, 10, "abcd"},
    {"abcdef", 7, 1, "abcdef"},  {"abcdef", 0, 2, "abcdef"},
    {"abcdef", -3, 2, "abcdef"}, {"abcdef", 2, 0, "abcdef"},
    {"abcdef", 2, -1, "abcdef"}, {"", 1, 1, ""},
};

class DeleteCharsCases : public testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteCharsCases, OneBasedRange) {
    std::string text = GetParam().text;
    DeleteChars(text, GetParam().pos, GetParam().count);
    EXPECT_EQ(text, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Texts, DeleteCharsCases, testing::ValuesIn(kDeleteCases));

}  // namespace
}  // namespace core
