// Where the journal folder is: under XDG_STATE_HOME when it is absolute, otherwise under the
// home, which is HOME or the user database's home, and never the filesystem's root.

#include "core/journal_folder.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/case_name.h"

namespace core {
namespace {

// Sets a variable (or unsets it, given nothing) for the life of the object.
class Variable {
public:
    Variable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* earlier = std::getenv(name)) earlier_ = earlier;
        Set(value);
    }
    ~Variable() { Set(earlier_); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        value ? ::setenv(name_, value->c_str(), 1) : ::unsetenv(name_);
    }

    const char* name_;
    std::optional<std::string> earlier_;
};

std::string DatabaseHome() {
    const passwd* user = ::getpwuid(::geteuid());
    return user ? user->pw_dir : "";
}

struct FolderCase {
    const char* name;
    std::optional<std::string> state_home;
    std::optional<std::string> home;
    // "<db>" stands for the user database's home.
    std::string folder;
    friend void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }
};

class JournalFolderName : public ::testing::TestWithParam<FolderCase> {};

TEST_P(JournalFolderName, IsUnderTheStateHomeOrTheHome) {
    const FolderCase& c = GetParam();
    const Variable state("XDG_STATE_HOME", c.state_home);
    const Variable home("HOME", c.home);
    std::string expected = c.folder;
    if (expected.starts_with("<db>")) expected.replace(0, 4, DatabaseHome());
    EXPECT_EQ(JournalFolder(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JournalFolderName,
    ::testing::Values(
        FolderCase{"AbsoluteStateHome", "/var/state", "/home/u", "/var/state/record"},
        FolderCase{"RelativeStateHome", "relative", "/home/u", "/home/u/.local/state/record"},
        FolderCase{"NoStateHome", std::nullopt, "/home/u", "/home/u/.local/state/record"},
        FolderCase{"NoHome", std::nullopt, std::nullopt, "<db>/.local/state/record"},
        FolderCase{"EmptyHome", std::nullopt, "", "<db>/.local/state/record"},
        FolderCase{"RootAsHome", std::nullopt, "/", "<db>/.local/state/record"},
        FolderCase{"RelativeHome", std::nullopt, "here", "<db>/.local/state/record"}),
    testing_support::CaseName());

// A user whose home in the database is the filesystem's root: no journal folder at all.
TEST(JournalFolderOfAUserWithoutAHome, IsNoneRatherThanTheRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    std::optional<uid_t> rootless;
    ::setpwent();
    while (const passwd* user = ::getpwent())
        if (user->pw_uid != 0 && std::string(user->pw_dir) == "/") rootless = user->pw_uid;
    ::endpwent();
    if (!rootless) GTEST_SKIP() << "no user has the root as home here";
    const pid_t child = ::fork();
    if (child == 0) {
        ::unsetenv("HOME");
        ::unsetenv("XDG_STATE_HOME");
        if (::setuid(*rootless) != 0) ::_exit(2);
        ::_exit(JournalFolder().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace core
