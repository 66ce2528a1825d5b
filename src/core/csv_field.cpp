#include "core/csv_field.h"

#include <algorithm>
#include <cctype>

namespace core {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsPlain(char c) {
    return static_cast<unsigned char>(c) < 0x80 && c != ',' && c != '"' && c != '\r' && c != '\n';
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The bounds of the second byte after a lead byte, which rule out overlong forms, surrogates
// and code points past U+10FFFF; the bytes after it are any continuation bytes.
struct Lead {
    std::size_t length;
    unsigned char secondLow, secondHigh;
};

Lead LeadOf(unsigned char c) {
    if (c < 0x80) return {1, 0, 0};
    if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
    if (c == 0xE0) return {3, 0xA0, 0xBF};
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// The length of the well-formed UTF-8 sequence that starts the bytes; 0 when none does.
std::size_t SequenceLength(std::string_view bytes) {
    const Lead lead = LeadOf(static_cast<unsigned char>(bytes[0]));
    if (lead.length <= 1) return lead.length;
    if (bytes.size() < lead.length) return 0;
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second < lead.secondLow || second > lead.secondHigh) return 0;
    for (std::size_t i = 2; i < lead.length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(bytes[i]))) return 0;
    }
    return lead.length;
}

// The bytes as UTF-8, with every double quote doubled.
void AppendCellText(std::string& out, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = SequenceLength(bytes);
        if (length == 0) {
            out.append(kReplacement);
            bytes.remove_prefix(1);
            continue;
        }
        if (bytes[0] == '"') out += '"';
        out.append(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
}

// The digits at the start of text, taken off it; how many there were.
std::size_t TakeDigits(std::string_view& text) {
    std::size_t count = 0;
    while (count < text.size() && std::isdigit(static_cast<unsigned char>(text[count])))
        ++count;
    text.remove_prefix(count);
    return count;
}

void TakeSign(std::string_view& text) {
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
}

// A sign, digits with at most one decimal point or comma, and an exponent: "-01.000",
// "+1.2345", "-1.5E-3". A spreadsheet reads these as the numbers they are.
bool IsPlainNumber(std::string_view text) {
    TakeSign(text);
    std::size_t digits = TakeDigits(text);
    if (text.starts_with('.') || text.starts_with(',')) {
        text.remove_prefix(1);
        digits += TakeDigits(text);
    }
    if (digits == 0) return false;
    if (text.starts_with('E') || text.starts_with('e')) {
        text.remove_prefix(1);
        TakeSign(text);
        if (TakeDigits(text) == 0) return false;
    }
    return text.empty();
}

// A spreadsheet takes a cell that starts with one of these for a formula.
bool LooksLikeFormula(std::string_view bytes) {
    return !bytes.empty() && std::string_view("=+-@\t\r").find(bytes[0]) != bytes.npos &&
           !IsPlainNumber(bytes);
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view bytes) {
    const bool formula = LooksLikeFormula(bytes);
    if (!formula && std::all_of(bytes.begin(), bytes.end(), IsPlain)) {
        out.append(bytes);
        return;
    }
    const bool quoted = bytes.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quoted) out += '"';
    if (formula) out += '\'';
    AppendCellText(out, bytes);
    if (quoted) out += '"';
}

}  // namespace core
