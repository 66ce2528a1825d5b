#include "log_model.h"

namespace fuzz {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kMaxLineRead = 4096;

char FoldAsciiCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
}

bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (std::size_t at = text.find(kCrLf); at != text.npos; at = text.find(kCrLf, begin)) {
        pieces.push_back(text.substr(begin, at - begin));
        begin = at + kCrLf.size();
    }
    if (begin < text.size()) pieces.push_back(text.substr(begin));
    return pieces;
}

// Written through a pointer into room for the worst case, every byte a break.
std::string NormaliseBreaks(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string text(2 * bytes.size(), '\0');
    char* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool crLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            *out++ = '\r';
            *out++ = '\n';
            i += crLf ? 1 : 0;
        } else {
            *out++ = bytes[i];
        }
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

int FirstLineEqualFolded(std::string_view text, std::string_view wanted) {
    const auto pieces = SplitLines(text);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (EqualFolded(pieces[i].substr(0, kMaxLineRead), wanted)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace fuzz
