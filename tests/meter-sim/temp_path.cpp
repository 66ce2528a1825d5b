#include "temp_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace meter_sim_test {

std::filesystem::path UniqueTempPath(std::string_view suffix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "meter_sim_" + std::to_string(::getpid()) + "_" + test->name();
    name += suffix;
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace meter_sim_test
