#pragma once
// One cell of a CSV file as RFC 4180 writes it, in UTF-8.

#include <string>
#include <string_view>

namespace core {

// Appends the bytes as a cell: every byte outside a well-formed UTF-8 sequence becomes U+FFFD,
// and the cell is put in double quotes, with its own doubled, when it holds a comma, a double
// quote, a CR or an LF.
void AppendCsvField(std::string& out, std::string_view bytes);

}  // namespace core
