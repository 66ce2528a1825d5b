#pragma once
// Fresh file names in the temporary folder, one per test, removed by the fixture.

#include <filesystem>
#include <string_view>

namespace meter_sim_test {

// A path in the temporary folder that names the running test and this process.
std::filesystem::path UniqueTempPath(std::string_view suffix);

}  // namespace meter_sim_test
