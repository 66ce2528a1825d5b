// Names typed into the data file dialogs, and files where permissions, links and kinds
// matter. Root passes every permission check, so each case runs the probe program, a main
// window whose dialog gets the name typed and Enter, as the unprivileged user "nobody", then
// looks at what it left on disk.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
const std::string kEarlier = "earlier\r\n";

// Owned by the user the probe runs as, so that only the mode decides what that user may do.
void OwnAs(const std::string& path, mode_t mode) {
    if (::geteuid() == 0 && ::lchown(path.c_str(), kNobody, kNogroup) != 0)
        throw std::runtime_error("chown failed");
    if (!fs::is_symlink(path)) ::chmod(path.c_str(), mode);
}

// Runs the probe, as "nobody" when the suite runs as root, and gives what it printed.
std::string RunProbe(const std::vector<std::string>& arguments) {
    std::vector<std::string> command;
    if (::geteuid() == 0)
        command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    command.push_back(DATA_FILE_PROBE);
    command.insert(command.end(), arguments.begin(), arguments.end());
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (std::string& word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string printed;
    char buffer[512];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return printed + " [probe ended with status " + std::to_string(status) + "]";
    return printed;
}

// A folder for one case; the probe's user may reach into it.
class CaseFolder {
public:
    CaseFolder() {
        ::chmod(root_.Path().c_str(), 0755);
        fs::create_directory(Folder());
    }
    // A folder the case left read-only is emptied with the rest.
    ~CaseFolder() { ::chmod(Folder().c_str(), 0755); }

    // The folder the case works in, made writable or read-only by the case.
    std::string Folder() const { return root_ / "d"; }
    std::string operator/(const std::string& name) const { return Folder() + "/" + name; }

private:
    const testing_support::TempFolder root_{"data_file_as_user"};
};

enum class Operation { kSave, kLoad };

struct FileCase {
    const char* name;
    Operation operation;
    // Makes what the case needs inside the folder and gives the name to type: relative to the
    // folder, or a full path.
    std::function<std::string(const CaseFolder&)> prepare;
    // "ok" (for a load, with the log's size), "still open" with the list's filter, or the
    // report with "%s" for the file's full path.
    std::string outcome;
    // Checks what is on disk afterwards.
    std::function<void(const CaseFolder&)> check;
};

std::string EarlierFile(const CaseFolder& folder, const std::string& name, mode_t mode) {
    const std::string path = folder / name;
    WriteBytes(path, kEarlier);
    OwnAs(path, mode);
    return path;
}

// "link.dat", a symbolic link to "target.dat" beside it, which may not exist.
std::string LinkToTarget(const CaseFolder& folder) {
    const std::string link = folder / "link.dat";
    fs::create_symlink("target.dat", link);
    OwnAs(link, 0);
    return link;
}

void ExpectContent(const CaseFolder& folder, const std::string& name, const std::string& bytes) {
    EXPECT_EQ(ReadBytes(folder / name), bytes) << name;
}

const std::string kCreate = "ﾌｧｲﾙ %s を作成できません.";
const std::string kOpen = "ﾌｧｲﾙ %s は開けません.";

const FileCase kCases[] = {
    {"WildcardNameOnSaveFiltersTheList", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0755);
         return std::string("*.dat");
     },
     "still open, filter *.dat",
     [](const CaseFolder& f) { EXPECT_TRUE(fs::is_empty(f.Folder())); }},
    {"WildcardNameOnLoadFiltersTheList", Operation::kLoad,
     [](const CaseFolder&) { return std::string("*.txt"); }, "still open, filter *.txt", nullptr},
    {"ExistingNameWithoutExtensionOpensAsTyped", Operation::kLoad,
     [](const CaseFolder& f) { return EarlierFile(f, "plain", 0644); }, "ok, 9 bytes", nullptr},
    {"MissingNameTakesTheExtension", Operation::kLoad,
     [](const CaseFolder& f) {
         EarlierFile(f, "other.dat", 0644);
         return f / "other";
     },
     "ok, 9 bytes", nullptr},
    {"ReadOnlyFileInWritableFolderIsRefused", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0755);
         return EarlierFile(f, "a.dat", 0444);
     },
     kCreate,
     [](const CaseFolder& f) {
         ExpectContent(f, "a.dat", kEarlier);
         EXPECT_EQ(fs::status(f / "a.dat").permissions(), fs::perms(0444));
     }},
    {"ReadOnlyFileInReadOnlyFolderIsRefused", Operation::kSave,
     [](const CaseFolder& f) {
         const std::string path = EarlierFile(f, "a.dat", 0444);
         OwnAs(f.Folder(), 0555);
         return path;
     },
     kCreate, [](const CaseFolder& f) { ExpectContent(f, "a.dat", kEarlier); }},
    {"WritableFileInReadOnlyFolderIsWrittenInPlace", Operation::kSave,
     [](const CaseFolder& f) {
         const std::string path = EarlierFile(f, "a.dat", 0640);
         OwnAs(f.Folder(), 0555);
         return path;
     },
     "ok",
     [](const CaseFolder& f) {
         ExpectContent(f, "a.dat", "new\r\n");
         EXPECT_EQ(fs::status(f / "a.dat").permissions(), fs::perms(0640));
     }},
    {"WritableFileInWritableFolderIsReplaced", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0755);
         return EarlierFile(f, "a.dat", 0604);
     },
     "ok",
     [](const CaseFolder& f) {
         ExpectContent(f, "a.dat", "new\r\n");
         EXPECT_EQ(fs::status(f / "a.dat").permissions(), fs::perms(0604));
         EXPECT_EQ(fs::directory_iterator(f.Folder())->path().filename(), "a.dat");
     }},
    {"NewFileInReadOnlyFolderIsRefused", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0555);
         return f / "a.dat";
     },
     kCreate, [](const CaseFolder& f) { EXPECT_TRUE(fs::is_empty(f.Folder())); }},
    {"SymbolicLinkStaysAndItsTargetIsWritten", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0755);
         EarlierFile(f, "target.dat", 0644);
         return LinkToTarget(f);
     },
     "ok",
     [](const CaseFolder& f) {
         EXPECT_TRUE(fs::is_symlink(f / "link.dat"));
         ExpectContent(f, "target.dat", "new\r\n");
     }},
    {"SymbolicLinkToAReadOnlyFileIsRefused", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0755);
         EarlierFile(f, "target.dat", 0444);
         return LinkToTarget(f);
     },
     kCreate,
     [](const CaseFolder& f) {
         EXPECT_TRUE(fs::is_symlink(f / "link.dat"));
         ExpectContent(f, "target.dat", kEarlier);
     }},
    {"DanglingLinkCreatesItsTarget", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0755);
         return LinkToTarget(f);
     },
     "ok",
     [](const CaseFolder& f) {
         EXPECT_TRUE(fs::is_symlink(f / "link.dat"));
         ExpectContent(f, "target.dat", "new\r\n");
     }},
    {"HardLinksStayOneFile", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0755);
         const std::string path = EarlierFile(f, "a.dat", 0644);
         fs::create_hard_link(path, f / "b.dat");
         return path;
     },
     "ok",
     [](const CaseFolder& f) {
         ExpectContent(f, "b.dat", "new\r\n");
         EXPECT_EQ(fs::hard_link_count(f / "a.dat"), 2u);
     }},
    {"AnotherOwnersWritableFileKeepsItsOwner", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0755);
         const std::string path = f / "a.dat";
         WriteBytes(path, kEarlier);
         ::chmod(path.c_str(), 0666);
         return path;
     },
     "ok",
     [](const CaseFolder& f) {
         ExpectContent(f, "a.dat", "new\r\n");
         struct stat info {};
         ASSERT_EQ(::stat((f / "a.dat").c_str(), &info), 0);
         EXPECT_EQ(info.st_uid, ::geteuid());
     }},
    {"NameOfTheLongestLengthIsSaved", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0755);
         return f / (std::string(251, 'n') + ".dat");
     },
     "ok",
     [](const CaseFolder& f) { ExpectContent(f, std::string(251, 'n') + ".dat", "new\r\n"); }},
    {"FifoIsNotSavedTo", Operation::kSave,
     [](const CaseFolder& f) {
         OwnAs(f.Folder(), 0755);
         ::mkfifo((f / "fifo.dat").c_str(), 0666);
         OwnAs(f / "fifo.dat", 0666);
         return f / "fifo.dat";
     },
     kCreate, [](const CaseFolder& f) { EXPECT_TRUE(fs::is_fifo(f / "fifo.dat")); }},
    {"FifoIsRefusedAtOnce", Operation::kLoad,
     [](const CaseFolder& f) {
         ::mkfifo((f / "fifo.dat").c_str(), 0666);
         OwnAs(f / "fifo.dat", 0666);
         return f / "fifo.dat";
     },
     kOpen, nullptr},
    {"DeviceIsRefused", Operation::kLoad,
     [](const CaseFolder& f) {
         fs::create_symlink("/dev/zero", f / "zero.dat");
         return f / "zero.dat";
     },
     kOpen, nullptr},
    {"SocketIsRefused", Operation::kLoad,
     [](const CaseFolder& f) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = f / "socket.dat";
         path.copy(address.sun_path, sizeof address.sun_path - 1);
         ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
         ::listen(fd, 1);
         OwnAs(path, 0777);
         return path;  // the socket stays bound until the test process ends
     },
     kOpen, nullptr},
    {"UnreadableFileIsRefused", Operation::kLoad,
     [](const CaseFolder& f) { return EarlierFile(f, "a.dat", 0200); }, kOpen, nullptr},
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class DataFileAsUser : public testing::TestWithParam<FileCase> {};

TEST_P(DataFileAsUser, DoesWhatThisUserMayAndLeavesTheRestAsItWas) {
    const FileCase& c = GetParam();
    CaseFolder folder;
    const std::string typed = c.prepare(folder);
    const std::string path = typed.starts_with('/') ? typed : folder / typed;
    const std::string printed =
        RunProbe({c.operation == Operation::kSave ? "save" : "load", folder.Folder(), typed});
    std::string expected = c.outcome;
    if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, path);
    EXPECT_EQ(printed, expected);
    if (c.check) c.check(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileAsUser, testing::ValuesIn(kCases),
                         testing_support::CaseName());

}  // namespace
