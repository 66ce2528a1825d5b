#pragma once
// A folder of its own under the system's temporary folder, for one test, benchmark or tool
// run, removed with everything in it when the owner is done.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class TempFolder {
public:
    // PREFIX starts the folder's name, so that a leftover one says whose it was.
    explicit TempFolder(std::string_view prefix = "recorder_test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path() const { return path_.string(); }
    // The path of NAME in the folder.
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }
    // The names of what the folder holds, in no particular order.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
