#pragma once
// One cell of a CSV file as RFC 4180 writes it, in UTF-8.

#include <string>
#include <string_view>

namespace core {

// Appends the bytes as a cell: every byte outside a well-formed UTF-8 sequence becomes U+FFFD,
// and the cell is put in double quotes, with its own doubled, when it holds a comma, a double
// quote, a CR or an LF. A cell that a spreadsheet would take for a formula, one that starts
// with "=", "+", "-", "@", a TAB or a CR and is not a plain number ("-01.000" and "+1.2345"
// are), gets a "'" before it, so that the spreadsheet shows it as text and runs nothing.
void AppendCsvField(std::string& out, std::string_view bytes);

}  // namespace core
