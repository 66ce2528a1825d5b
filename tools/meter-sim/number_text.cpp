#include "number_text.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/error.h"

namespace meter_sim {

namespace {

[[noreturn]] void RaiseNotANumber(std::string_view text, std::string_view what) {
    throw core::Error(std::string(what) + ": \"" + std::string(text) + "\" is not a valid number");
}

// from_chars takes no leading "+"; a user may well type one.
std::string_view WithoutPlus(std::string_view text) {
    return text.starts_with('+') ? text.substr(1) : text;
}

template <typename Number>
bool ParseWhole(std::string_view text, Number& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end;
}

}  // namespace

double ParseNumber(std::string_view text, std::string_view what) {
    double number = 0;
    if (!ParseWhole(WithoutPlus(text), number) || !std::isfinite(number)) {
        RaiseNotANumber(text, what);
    }
    return number;
}

int ParseInteger(std::string_view text, std::string_view what, int minimum, int maximum) {
    int number = 0;
    if (!ParseWhole(WithoutPlus(text), number)) RaiseNotANumber(text, what);
    if (number < minimum) {
        throw core::Error(std::string(what) + " must be at least " + std::to_string(minimum));
    }
    if (number > maximum) {
        throw core::Error(std::string(what) + " must be at most " + std::to_string(maximum));
    }
    return number;
}

}  // namespace meter_sim
