// The claim on a record's output: one run at a time for each file, by whatever name, and
// nothing left behind once it ends.

#include "core/data_file_claim.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/data_file.h"
#include "support/case_name.h"
#include "support/expect_error.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace core {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

struct SecondName {
    const char* name;
    // Makes the second name of dir/rec.dat, which may not exist yet.
    std::function<std::string(const TempFolder& dir)> make;
};

class DataFileClaimTest : public testing::TestWithParam<SecondName> {};

TEST_P(DataFileClaimTest, HoldsTheFileForOneClaimAtATime) {
    for (const bool exists : {false, true}) {
        const TempFolder dir;
        if (exists) WriteBytes(dir / "rec.dat", "earlier\r\n");
        const std::string second = GetParam().make(dir);
        {
            const DataFileClaim first(dir / "rec.dat");
            testing_support::ExpectError<FileError>([&] { DataFileClaim again(second); },
                                                    BusyError(second).what());
        }
        const DataFileClaim afterTheFirst(second);
        EXPECT_EQ(ReadBytes(dir / "rec.dat"), exists ? "earlier\r\n" : "") << "nothing written";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, DataFileClaimTest,
    testing::Values(SecondName{"Same", [](const TempFolder& dir) { return dir / "rec.dat"; }},
                    SecondName{"SymbolicLink",
                               [](const TempFolder& dir) {
                                   (void)!::symlink("rec.dat", (dir / "link.dat").c_str());
                                   return dir / "link.dat";
                               }},
                    SecondName{"ThroughTheFolder",
                               [](const TempFolder& dir) { return dir / "./rec.dat"; }}),
    testing_support::CaseName());

// Each name has its own lock file beside it; the file they share holds the lock too.
TEST(DataFileClaim, HoldsAFileByItsHardLinkInAnotherFolder) {
    const TempFolder dir;
    WriteBytes(dir / "rec.dat", "earlier\r\n");
    std::filesystem::create_directory(dir / "other");
    std::filesystem::create_hard_link(dir / "rec.dat", dir / "other/rec.dat");
    const DataFileClaim first(dir / "rec.dat");
    testing_support::ExpectError<FileError>([&] { DataFileClaim again(dir / "other/rec.dat"); },
                                            BusyError(dir / "other/rec.dat").what());
}

TEST(DataFileClaim, LeavesNoLockFileAndTakesTheLongestNames) {
    const TempFolder dir;
    const std::string longest = dir / std::string(255, 'r');
    {
        const DataFileClaim claim(longest);
        EXPECT_EQ(dir.Names().size(), 1u) << "the lock file";
        WriteDataFile(longest, "saved\r\n");
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{std::string(255, 'r')});
}

}  // namespace
}  // namespace core
