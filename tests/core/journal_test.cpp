// The crash journal against the record log it follows: its file holds the log's text byte for
// byte while entries are unsaved and is gone otherwise; it is locked while its program runs;
// a journal that cannot be written is reported once and the log goes on.

#include "core/journal.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/journal_folder.h"
#include "core/record_log.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/folder_watch.h"
#include "support/temp_folder.h"

namespace core {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

using namespace std::string_literals;

// A log followed by a journal in a folder of the test's own.
class JournalTest : public ::testing::Test {
protected:
    JournalTest() { log.SetObserver(journal.get()); }
    ~JournalTest() override { log.SetObserver(nullptr); }

    std::vector<std::string> Journals() const {
        std::vector<std::string> names;
        for (const std::string& name : dir.Names())
            if (IsJournalName(name)) names.push_back(name);
        return names;
    }

    // The journal's bytes once everything queued is on disk; "(none)" when there is none.
    std::string OnDisk() {
        journal->Flush();
        const std::vector<std::string> names = Journals();
        if (names.empty()) return "(none)";
        EXPECT_EQ(names.size(), 1u);
        return ReadBytes(dir / names.front());
    }

    // Ends the program the way a kill would leave it to the next one: the journal stops.
    void EndProgram() {
        log.SetObserver(nullptr);
        journal.reset();
    }

    TempFolder dir;
    std::vector<std::string> failures;
    std::unique_ptr<Journal> journal = std::make_unique<Journal>(
        dir.Path(), [this](const std::string& message) { failures.push_back(message); });
    RecordLog log;
};

struct Steps {
    const char* name;
    std::function<void(RecordLog&, const std::string& folder)> run;
    friend void PrintTo(const Steps& steps, std::ostream* out) { *out << steps.name; }
};

const std::string kHeader = "Sample&Condition\nX_Axsis_Full(sec):3600\n14:05:09\n\n@";

// A data file whose load changes its line breaks, so that the log's text is not the file's.
const std::string kLabFile =
    "Sample&Condition\nX_Axsis_Full(sec):3600\n14:05:09\n\n@\r\n312, 0.5123\r1313, 0.5127\n$\r\n"
    "without a final break";

void LoadLabFile(RecordLog& log, const std::string& folder) {
    WriteBytes(folder + "/lab.dat", kLabFile);
    log.LoadFromFile(folder + "/lab.dat");
}

class JournalFollows : public JournalTest, public ::testing::WithParamInterface<Steps> {};

TEST_P(JournalFollows, TheLogsTextByteForByte) {
    log.Clear();
    GetParam().run(log, dir.Path());
    ASSERT_TRUE(log.Modified());
    EXPECT_EQ(OnDisk(), log.Text());
    EXPECT_TRUE(failures.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, JournalFollows,
    ::testing::Values(Steps{"Appends",
                            [](RecordLog& log, const std::string&) {
                                log.Add(kHeader);
                                log.Add("312, 0.5123");
                                log.Add("\n$\n");
                            }},
                      Steps{"RemovesTheLastLine",
                            [](RecordLog& log, const std::string&) {
                                log.Add(kHeader);
                                log.Add("$");
                                log.Delete(log.Count() - 1);
                            }},
                      Steps{"EmptiesAndGrowsAgain",
                            [](RecordLog& log, const std::string&) {
                                log.Add("a long line that goes away");
                                log.Clear();
                                log.Add("b");
                            }},
                      Steps{"GrowsOnALoadedText",
                            [](RecordLog& log, const std::string& folder) {
                                WriteBytes(folder + "/in.dat", "loaded\nwithout a final break");
                                log.LoadFromFile(folder + "/in.dat");
                                log.Add("1,x");
                            }},
                      Steps{"GrowsOnALoadOverUnsavedEntries",
                            [](RecordLog& log, const std::string& folder) {
                                log.Add(kHeader);
                                LoadLabFile(log, folder);
                                log.Add("1,x");
                            }},
                      Steps{"GrowsOnALoadedTextSavedAgain",
                            [](RecordLog& log, const std::string& folder) {
                                LoadLabFile(log, folder);
                                log.SaveToFile(folder + "/out.dat");
                                log.Add("1,x");
                            }},
                      Steps{"RemovesALineOfALoadedText",
                            [](RecordLog& log, const std::string& folder) {
                                LoadLabFile(log, folder);
                                log.Delete(log.IndexOf("$"));
                            }},
                      Steps{"GrowsOnALoadedTextEmptied",
                            [](RecordLog& log, const std::string& folder) {
                                LoadLabFile(log, folder);
                                log.Clear();
                                log.Add("1,x");
                            }},
                      Steps{"GrowsAfterASave",
                            [](RecordLog& log, const std::string& folder) {
                                log.Add(kHeader);
                                log.SaveToFile(folder + "/out.dat");
                                log.Add("812, 0.5130");
                            }},
                      Steps{"Restores",
                            [](RecordLog& log, const std::string&) { log.Restore("x\r\ny\nz"); }}),
    testing_support::CaseName());

TEST_F(JournalTest, GoesAwayWhenNothingUnsavedIsLeft) {
    log.Add(kHeader);
    ASSERT_EQ(OnDisk(), log.Text());
    log.SaveToFile(dir / "saved.dat");
    EXPECT_EQ(OnDisk(), "(none)");
    log.Add("1,x");
    ASSERT_EQ(OnDisk(), log.Text());
    log.LoadFromFile(dir / "saved.dat");
    EXPECT_EQ(OnDisk(), "(none)");
    log.Add("2,y");
    ASSERT_EQ(OnDisk(), log.Text());
    log.Clear();
    EXPECT_EQ(OnDisk(), "(none)");
    EXPECT_EQ(dir.Names().size(), 1u) << "only the saved file, no temporary";
}

// What the log held before a load that finds nothing unsaved.
class LoadWithNothingUnsaved : public JournalTest, public ::testing::WithParamInterface<Steps> {};

// The loaded file holds the log's entries: the journal makes and writes nothing until the first
// unsaved entry, and then holds the whole text, the loaded entries with it.
TEST_P(LoadWithNothingUnsaved, WritesNoJournalUntilTheFirstUnsavedEntry) {
    const TempFolder files;
    GetParam().run(log, files.Path());
    ASSERT_FALSE(log.Modified());
    journal->Flush();
    testing_support::FolderWatch watch(dir.Path());
    ASSERT_TRUE(watch.Watching());

    LoadLabFile(log, files.Path());
    journal->Flush();
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
    EXPECT_EQ(Journals(), std::vector<std::string>{});

    log.Add("1,x");
    EXPECT_EQ(OnDisk(), log.Text());
}

INSTANTIATE_TEST_SUITE_P(Before, LoadWithNothingUnsaved,
                         ::testing::Values(Steps{"AnEmptyLog",
                                                 [](RecordLog&, const std::string&) {}},
                                           Steps{"ASavedLog",
                                                 [](RecordLog& log, const std::string& folder) {
                                                     log.Add(kHeader);
                                                     log.SaveToFile(folder + "/saved.dat");
                                                 }},
                                           Steps{"ALoadedLog", LoadLabFile},
                                           Steps{"AnEmptiedLog",
                                                 [](RecordLog& log, const std::string&) {
                                                     log.Add(kHeader);
                                                     log.Clear();
                                                 }}),
                         testing_support::CaseName());

TEST_F(JournalTest, IsLockedWhileItsProgramRunsAndLeftWhenItEnds) {
    log.Add(kHeader);
    log.Add("312, 0.5123");
    (void)OnDisk();
    const std::string path = dir / Journals().at(0);
    EXPECT_EQ(journal->Path(), path);
    const FileDescriptor other(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_NE(::flock(other.Get(), LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(LeftJournal::FindIn(dir.Path()).empty());

    EndProgram();
    std::vector<LeftJournal> left = LeftJournal::FindIn(dir.Path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Path(), path);
    EXPECT_EQ(left[0].Read().text, log.Text());
}

TEST_F(JournalTest, ASecondProgramKeepsAJournalOfItsOwn) {
    log.Add("first");
    const std::string first = OnDisk();
    RecordLog second_log;
    Journal second(dir.Path(), nullptr);
    second_log.SetObserver(&second);
    second_log.Add("second");
    second.Flush();
    EXPECT_EQ(Journals().size(), 2u);
    EXPECT_EQ(ReadBytes(journal->Path()), first);
    EXPECT_EQ(ReadBytes(second.Path()), second_log.Text());
    log.Add("first again");
    second_log.Clear();
    second.Flush();
    EXPECT_EQ(OnDisk(), log.Text());
    second_log.SetObserver(nullptr);
}

TEST_F(JournalTest, TakesOnALeftJournalUnderItsName) {
    log.Add(kHeader);
    EndProgram();
    std::vector<LeftJournal> left = LeftJournal::FindIn(dir.Path());
    ASSERT_EQ(left.size(), 1u);
    const std::string path = left[0].Path();
    RecordLog restored;
    restored.Restore(left[0].Read().text);
    Journal next(dir.Path(), nullptr);
    next.Adopt(std::move(left[0]), restored.Text());
    restored.SetObserver(&next);
    restored.Add("312, 0.5123");
    next.Flush();
    EXPECT_EQ(next.Path(), path);
    EXPECT_EQ(Journals().size(), 1u);
    EXPECT_EQ(ReadBytes(path), restored.Text());
    restored.SetObserver(nullptr);
}

// A whole journal comes back as it was, lone line feeds and all; a zero byte shows a write cut
// short, and then the data file's rules apply, telling where the cut is.
TEST(LeftJournalRead, WholeAsItIsCutByTheDataFileRules) {
    const struct {
        std::string bytes;
        std::string text;
        std::optional<std::size_t> zeroAt;
    } cases[] = {
        {"a\nb\r\nc", "a\nb\r\nc", {}},
        {"", "", {}},
        {"a\nb\r\n\0\0\0"s, "a\r\nb\r\n", 5},
        {"a\rb\0c\r\n"s, "a\r\nb", 3},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WriteBytes(dir / "journal-x.dat", c.bytes);
        std::vector<LeftJournal> left = LeftJournal::FindIn(dir.Path());
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].Size(), c.bytes.size());
        const core::JournalText read = left[0].Read();
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.zeroAt, c.zeroAt);
    }
}

TEST(LeftJournalFind, TakesOnlyJournalsAndSetsThemAsideUnderATimeStampedName) {
    TempFolder dir;
    for (const char* name : {"journal-a.dat", ".journal-b", "discarded-c.dat", "other.dat"})
        WriteBytes(dir / name, "x");
    ::mkdir((dir / "journal-d.dat").c_str(), 0700);
    std::vector<LeftJournal> left = LeftJournal::FindIn(dir.Path());
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(left[0].SetAside());
    EXPECT_TRUE(LeftJournal::FindIn(dir.Path()).empty());
    int aside = 0;
    for (const std::string& name : dir.Names())
        aside += name.starts_with("discarded-") && name.ends_with("-a.dat");
    EXPECT_EQ(aside, 1);
}

// The log takes every entry while the journal fails, and the failure is told once, with the
// folder and the reason.
int RecordDespiteAnUnwritableJournal(const std::string& folder, const std::string& reason) {
    std::vector<std::string> failures;
    RecordLog log;
    {
        Journal journal(folder, [&](const std::string& message) { failures.push_back(message); });
        log.SetObserver(&journal);
        for (int i = 0; i < 5; ++i) {
            log.Add("entry");
            journal.Flush();
        }
        log.SetObserver(nullptr);
    }
    const bool told = failures.size() == 1 && failures[0].starts_with("記録の控え " + folder) &&
                      failures[0].ends_with(" に書き込めません。記録は続きます (" + reason + ")");
    if (!told)
        for (const std::string& message : failures)
            std::fprintf(stderr, "reported: %s\n", message.c_str());
    return told && log.Count() == 5 ? 0 : 1;
}

bool BecomeNobody() {
    const passwd* nobody = ::getpwnam("nobody");
    const group* nogroup = ::getgrnam("nogroup");
    return nobody && nogroup && ::setgroups(0, nullptr) == 0 && ::setgid(nogroup->gr_gid) == 0 &&
           ::setuid(nobody->pw_uid) == 0;
}

// As the program runs: a write past the limit fails instead of ending it.
bool LimitFileSize() {
    const rlimit limit{16, 16};
    return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

struct Unwritable {
    const char* name;
    // Gives the journal's folder, made in dir.
    std::function<std::string(const TempFolder& dir)> prepare;
    // What the journal's process is kept from, or nullptr; it needs root when it is nobody.
    bool (*restrict)();
    std::string reason;
    friend void PrintTo(const Unwritable& c, std::ostream* out) { *out << c.name; }
};

class UnwritableJournal : public ::testing::TestWithParam<Unwritable> {};

// In a process of its own, which may become another user or get a file size limit.
TEST_P(UnwritableJournal, IsReportedOnceWithItsReasonAndTheLogGoesOn) {
    const Unwritable& c = GetParam();
    if (c.restrict == BecomeNobody && ::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    TempFolder dir;  // mode 0700 until a case opens it
    const std::string folder = c.prepare(dir);
    const pid_t child = ::fork();
    if (child == 0) {
        if (c.restrict && !c.restrict()) ::_exit(2);
        ::_exit(RecordDespiteAnUnwritableJournal(folder, c.reason));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableJournal,
                         ::testing::Values(Unwritable{"FolderIsAFile",
                                                      [](const TempFolder& dir) {
                                                          WriteBytes(dir / "state", "a file");
                                                          return dir / "state/record";
                                                      },
                                                      nullptr, std::strerror(ENOTDIR)},
                                           Unwritable{"NoPermission",
                                                      [](const TempFolder& dir) {
                                                          ::chmod(dir.Path().c_str(), 0755);
                                                          return dir / "record";
                                                      },
                                                      BecomeNobody, "権限がありません"},
                                           Unwritable{
                                               "PastTheFileSizeLimit",
                                               [](const TempFolder& dir) { return dir / "record"; },
                                               LimitFileSize, "ファイルが大きすぎます"}),
                         testing_support::CaseName());

// A journal's new text that meets the file size limit leaves no hidden file behind in the
// folder, where nothing would ever take it away.
struct CutReplacement {
    const char* name;
    const char* before;  // the log's entry before its text is replaced, or nullptr
    friend void PrintTo(const CutReplacement& c, std::ostream* out) { *out << c.name; }
};

class CutReplacementTest : public ::testing::TestWithParam<CutReplacement> {};

TEST_P(CutReplacementTest, LeavesNoHiddenFileInTheFolder) {
    TempFolder dir;
    const std::string folder = dir / "record";
    const pid_t child = ::fork();
    if (child == 0) {
        if (!LimitFileSize()) ::_exit(2);
        RecordLog log;
        Journal journal(folder, [](const std::string&) {});
        log.SetObserver(&journal);
        if (GetParam().before) log.Add(GetParam().before);
        journal.Flush();
        log.Restore(std::string(64, 'x') + "\r\n");
        journal.Flush();
        log.SetObserver(nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".journal-")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Table, CutReplacementTest,
                         ::testing::Values(CutReplacement{"Unnamed", nullptr},
                                           CutReplacement{"Named", "entry"}),
                         testing_support::CaseName());

}  // namespace
}  // namespace core
