#pragma once
// The record log's text rules computed the plain way, byte by byte, as the oracle the fuzz
// targets hold the indexed log to.

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The pieces between CR LF pairs, not counting an empty last piece; views into text.
std::vector<std::string_view> SplitLines(std::string_view text);

// The bytes up to the first zero byte with every lone CR and lone LF turned into CR LF.
std::string NormaliseBreaks(std::string_view bytes);

// The number of the first piece that, cut to the 4096 bytes a line is read as, equals wanted
// when ASCII letters are compared ignoring case; -1 if none does.
int FirstLineEqualFolded(std::string_view text, std::string_view wanted);

}  // namespace fuzz
