// The crash journal against the record log it follows: its file holds the log's text byte for
// byte while entries are unsaved and is gone otherwise; it is locked while its program runs;
// a journal that cannot be written is reported once and the log goes on.

#include "core/journal.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/journal_folder.h"
#include "core/record_log.h"
#include "support/case_name.h"
#include "test_files.h"

namespace core {
namespace {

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

    TempDir dir;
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
        TempDir dir;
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
    TempDir dir;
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

TEST(JournalFolderName, FollowsXdgStateHome) {
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* const earlier = std::getenv("XDG_STATE_HOME");
    const std::string kept = earlier ? earlier : "";
    ::setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(JournalFolder(), "/var/state/record");
    ::setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_EQ(JournalFolder(), home + "/.local/state/record");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(JournalFolder(), home + "/.local/state/record");
    if (earlier) ::setenv("XDG_STATE_HOME", kept.c_str(), 1);
}

// The log takes every entry while the journal fails, and the failure is told once.
int RecordDespiteAnUnwritableJournal(const std::string& folder) {
    int failures = 0;
    RecordLog log;
    {
        Journal journal(folder, [&](const std::string&) { ++failures; });
        log.SetObserver(&journal);
        for (int i = 0; i < 5; ++i) {
            log.Add("entry");
            journal.Flush();
        }
        log.SetObserver(nullptr);
    }
    return failures == 1 && log.Count() == 5 ? 0 : 1;
}

TEST(UnwritableJournal, IsReportedOnceWhenItsFolderIsAFile) {
    TempDir dir;
    WriteBytes(dir / "state", "a file");
    EXPECT_EQ(RecordDespiteAnUnwritableJournal(dir / "state/record"), 0);
}

TEST(UnwritableJournal, IsReportedOnceWithoutPermission) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    TempDir dir;  // root's, mode 0700
    const passwd* nobody = ::getpwnam("nobody");
    const group* nogroup = ::getgrnam("nogroup");
    ASSERT_TRUE(nobody && nogroup);
    ::chmod((dir.Path()).c_str(), 0755);
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(nogroup->gr_gid) == 0 &&
                             ::setuid(nobody->pw_uid) == 0;
        ::_exit(dropped ? RecordDespiteAnUnwritableJournal(dir / "record") : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace core
