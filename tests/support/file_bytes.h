#pragma once
// Whole files as bytes, for the tests that check what was written or set up what is read.

#include <string>
#include <string_view>

namespace testing_support {

// Every byte of the regular file at PATH; empty when there is none (no file, or a folder).
std::string ReadBytes(const std::string& path);

// Makes the file at PATH hold exactly BYTES.
void WriteBytes(const std::string& path, std::string_view bytes);

}  // namespace testing_support
