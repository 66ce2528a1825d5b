/*
 * Checks the log that keeps a record as one text divided into lines by CR LF, from adding and
 * deleting lines to saving and loading files. Two plain functions restate the line division and
 * the load conversion byte by byte, and the tests compare the log against them. The fixture
 * supplies a temporary folder and sets a log's content by writing a file and loading it, which is
 * how a text without a final break can be set up. Later tests cover failing saves and loads, the
 * capacity limit and the modified flag, mostly by asserting what stays unchanged.
 */
#include "core/record_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/break_normaliser.h"
#include "core/error.h"
#include "support/expect_error.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace core {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing_support::ExpectError;

// Add and LoadFromFile must both refuse with this text when the log would exceed its capacity.
const std::string kCapacityMessage = "文字列の大きさが ﾒﾓ の制限を越えました";

// The lines by their definition: pieces between CR LF pairs, without an empty last piece.
std::vector<std::string> LinesByDefinition(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    // In "a\r\nbc\r\nd" the pairs are found at 1 and 5, giving "a" and "bc", and begin ends at 7
    // with "d" left over. In "x\r\n" begin ends at the size, so no empty piece follows.
    for (auto at = text.find("\r\n"); at != text.npos; at = text.find("\r\n", begin)) {
        lines.emplace_back(text.substr(begin, at - begin));
        begin = at + 2;
    }
    if (begin < text.size()) lines.emplace_back(text.substr(begin));
    return lines;
}

// Strings cuts a line at 4096 bytes, so comparing this result with LinesByDefinition works only
// for texts whose lines are no longer than that.
std::vector<std::string> LinesOf(const RecordLog& log) {
    std::vector<std::string> lines;
    for (int i = 0; i < log.Count(); ++i)
        lines.push_back(log.Strings(i));
    return lines;
}

// The load conversion by its definition, one byte at a time.
std::string NormalisedByDefinition(std::string_view bytes) {
    // Without a zero byte find gives npos, and substr then keeps the whole input.
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The bound is tested before the next byte is read, so a CR at the very end counts as a
        // lone break.
        const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (crlf || bytes[i] == '\r' || bytes[i] == '\n') {
            text += "\r\n";
            // Steps over the LF of a pair; the loop's own increment has only passed the CR. For
            // "\r\r\n" this makes two breaks: one for the lone CR, one for the pair.
            i += crlf ? 1 : 0;
        } else {
            text += bytes[i];
        }
    }
    return text;
}

class RecordLogTest : public testing::Test {
protected:
    // A log holding exactly text; text with no lone CR or LF loads as it is.
    RecordLog Holding(std::string_view text) {
        RecordLog log;
        LoadBytes(log, text);
        // Catches a case whose text the load would convert, since the test would then start from a
        // different text than its table shows.
        EXPECT_EQ(log.Text(), text);
        return log;
    }

    // Where the load stopped at a zero byte, if it did.
    std::optional<std::size_t> LoadBytes(RecordLog& log, std::string_view bytes) {
        // Each call overwrites the same file, so a test that needs its bytes later must use a path
        // of its own.
        const std::string path = dir_ / "input.dat";
        WriteBytes(path, bytes);
        return log.LoadFromFile(path);
    }

    // The index agrees with the text when every line reads as the text's own division says.
    static void ExpectIndexMatchesText(const RecordLog& log) {
        EXPECT_EQ(LinesOf(log), LinesByDefinition(log.Text()));
    }

    // googletest builds a new fixture for every test, so each test gets its own TempFolder object.
    TempFolder dir_;
};

TEST_F(RecordLogTest, CountsPiecesBetweenCrLfWithoutAnEmptyLastOne) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},         {"x", {"x"}},
        {"x\r\n", {"x"}}, {"x\r\n\r\n", {"x", ""}},
        {"\r\n", {""}},   {"a\r\nbc\r\nd", {"a", "bc", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.text));
        const RecordLog log = Holding(c.text);
        // Count is signed, hence ssize instead of size.
        EXPECT_EQ(log.Count(), std::ssize(c.lines));
        EXPECT_EQ(LinesOf(log), c.lines);
    }
}

TEST_F(RecordLogTest, AddStartsANewLineOrBreaksTheOpenOne) {
    struct Case {
        std::string before;
        std::string entry;
        std::string after;
        int number;
    };
    // An entry after a closed line gets a CR LF of its own. After an open line the CR LF goes in
    // front and the new line stays open: "x" plus "a" gives "x\r\na". The number returned is where
    // the entry begins, even if it spans several lines; for "x" plus "" it is 1 although the text
    // still counts one line.
    const Case cases[] = {
        {"", "a", "a\r\n", 0},
        {"x\r\n", "a", "x\r\na\r\n", 1},
        {"x", "a", "x\r\na", 1},
        {"x", "", "x\r\n", 1},
        {"", "", "\r\n", 0},
        {"x\r\n", "n1\r\nn2\r\n", "x\r\nn1\r\nn2\r\n\r\n", 1},
        {"x\r\n", "\n$\n", "x\r\n\n$\n\r\n", 1},
        {"x", "a\r", "x\r\na\r", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.before) << " + "
                                        << testing::PrintToString(c.entry));
        RecordLog log = Holding(c.before);
        EXPECT_EQ(log.Add(c.entry), c.number);
        EXPECT_EQ(log.Text(), c.after);
        ExpectIndexMatchesText(log);
    }
}

TEST_F(RecordLogTest, LoneCrAndLfInAnEntryStayInsideItsLine) {
    RecordLog log;
    log.Add("a\rb");
    log.Add("\n$\n");
    // Followed by the entry's CR LF, this reads CR CR LF in the text; only the last two bytes form
    // the break, so the line keeps its own CR.
    log.Add("\r");
    EXPECT_EQ(LinesOf(log), (std::vector<std::string>{"a\rb", "\n$\n", "\r"}));
}

TEST_F(RecordLogTest, DeleteRemovesTheLineWithItsCrLf) {
    struct Case {
        std::string before;
        int index;
        std::string after;
    };
    const Case cases[] = {
        {"a\r\nb\r\nc\r\n", 1, "a\r\nc\r\n"},  // middle line
        {"a\r\nb\r\nc\r\n", 2, "a\r\nb\r\n"},  // last line with its final CR LF
        {"a\r\nb\r\nc", 2, "a\r\nb\r\n"},      // last line without one: the CR LF before stays
        {"a\r\nb\r\nc", 0, "b\r\nc"},
        {"a", 0, ""},
        {"\r\n", 0, ""},
        {"a\r\n\r\nb\r\n", 1, "a\r\nb\r\n"},  // an empty line
        {"a\r\nb", 2, "a\r\nb"},              // at Count
        {"a\r\nb", -1, "a\r\nb"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.before) << " line " << c.index);
        RecordLog log = Holding(c.before);
        // An index below zero or at Count and beyond is ignored without an error, as the last
        // three cases of the table show.
        log.Delete(c.index);
        EXPECT_EQ(log.Text(), c.after);
        ExpectIndexMatchesText(log);
    }
}

// An empty line reads the same as a missing one, so a caller that must tell them apart has to
// compare the index with Count.
TEST_F(RecordLogTest, StringsOutsideTheLinesIsEmpty) {
    const RecordLog log = Holding("a\r\nb");
    EXPECT_EQ(log.Strings(2), "");
    EXPECT_EQ(log.Strings(100), "");
    EXPECT_EQ(log.Strings(-1), "");
}

TEST_F(RecordLogTest, StringsGivesTheFirst4096BytesOfALongLine) {
    RecordLog log;
    // 5000 bytes in all, so 904 are cut when the line is read. The cut does not shift the index:
    // the next line still reads whole.
    const std::string long_line = std::string(4096, 'a') + std::string(904, 'b');
    log.Add(long_line);
    log.Add("next");
    EXPECT_EQ(log.Strings(0), std::string(4096, 'a'));
    EXPECT_EQ(log.Strings(1), "next");
}

TEST_F(RecordLogTest, IndexOfFindsTheFirstLineEqualIgnoringLetterCase) {
    struct Case {
        std::vector<std::string> entries;
        std::string query;
        int index;
    };
    // A line matches only as a whole, so neither a prefix nor a longer query finds it. An empty
    // query finds an empty line but nothing in an empty log.
    const Case cases[] = {
        {{"a", "$", "b", "$"}, "$", 1},
        {{"a", "\n$\n"}, "$", -1},     // the span-end mark before a reload is one line
        {{"a", "", "$", ""}, "$", 2},  // the same mark after a reload
        {{"X axsis", "Sample&Condition"}, "SAMPLE&condition", 1},
        {{"ab"}, "a", -1},
        {{"a"}, "ab", -1},
        {{"\xC3\xA9"}, "\xC3\x89", -1},  // only ASCII letters are folded
        {{}, "", -1},
        {{"a", ""}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.entries) << " find "
                                        << testing::PrintToString(c.query));
        RecordLog log;
        for (const std::string& entry : c.entries)
            log.Add(entry);
        EXPECT_EQ(log.IndexOf(c.query), c.index);
    }
}

TEST_F(RecordLogTest, RecordedLogSavesByteForByteAndReloadsWithMarksOnTheirOwnLines) {
    RecordLog log;
    // One entry, yet it makes three lines: its two CR LF pairs divide it, while the lone LFs keep
    // everything from the span label to the @ together in the third.
    log.Add(
        "X axsis:10^-3 sec.\r\nSample&Condition\r\n"
        "\nX_Axsis_Full(sec):3600\n14:05:09\nDMM_Y_Axsis_Range:10mV\n\n@");
    for (const char* sample : {"312, 0.5123", "1313, 0.5127", "2312, 0.5130"})
        log.Add(sample);
    log.Add("$");

    EXPECT_EQ(LinesOf(log), (std::vector<std::string>{
                                "X axsis:10^-3 sec.",
                                "Sample&Condition",
                                "\nX_Axsis_Full(sec):3600\n14:05:09\nDMM_Y_Axsis_Range:10mV\n\n@",
                                "312, 0.5123",
                                "1313, 0.5127",
                                "2312, 0.5130",
                                "$",
                            }));
    // The @ is still the tail of a longer line here, so it can be found only after a reload.
    EXPECT_EQ(log.IndexOf("@"), -1);

    const std::string path = dir_ / "record.dat";
    log.SaveToFile(path);
    EXPECT_EQ(
        ReadBytes(path),
        "X axsis:10^-3 sec.\r\nSample&Condition\r\n\nX_Axsis_Full(sec):3600\n14:05:09\n"
        "DMM_Y_Axsis_Range:10mV\n\n@\r\n312, 0.5123\r\n1313, 0.5127\r\n2312, 0.5130\r\n$\r\n");
    EXPECT_EQ(ReadBytes(path), log.Text());

    RecordLog reloaded;
    reloaded.LoadFromFile(path);
    // The load turns each lone LF into a break, so the header's single line becomes six and the
    // seven lines become twelve. The $ moves from index 6 to 11, which means indexes taken before
    // a save do not hold after a reload.
    EXPECT_EQ(LinesOf(reloaded), (std::vector<std::string>{
                                     "X axsis:10^-3 sec.",
                                     "Sample&Condition",
                                     "",
                                     "X_Axsis_Full(sec):3600",
                                     "14:05:09",
                                     "DMM_Y_Axsis_Range:10mV",
                                     "",
                                     "@",
                                     "312, 0.5123",
                                     "1313, 0.5127",
                                     "2312, 0.5130",
                                     "$",
                                 }));
    EXPECT_EQ(reloaded.IndexOf("@"), 7);
    EXPECT_EQ(reloaded.IndexOf("$"), 11);
}

TEST_F(RecordLogTest, LoadTurnsLoneCrAndLfIntoCrLfAndStopsAtAZeroByte) {
    struct Case {
        std::string bytes;
        std::string text;
        // Offset in the file's bytes, not in the converted text.
        std::optional<std::size_t> zeroAt;
    };
    // Inputs with a zero byte need the s suffix, since a plain literal would end at that byte. In
    // "a\r\0\nb" the zero parts CR from LF: the CR counts as a lone break and the rest is dropped.
    const Case cases[] = {
        {"a\nb\n", "a\r\nb\r\n", {}},
        {"a\rb\r", "a\r\nb\r\n", {}},
        {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd", {}},
        {"\n\r", "\r\n\r\n", {}},  // LF then CR is two breaks, not a pair
        {"\r\r\n", "\r\n\r\n", {}},
        {"", "", {}},
        {"ab\0cd\n"s, "ab", 2},
        {"\0ab"s, "", 0},
        {"a\r\0\nb"s, "a\r\n", 2},
        {"a\n\0\0"s, "a\r\n", 2},  // the first zero byte counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        RecordLog log;
        EXPECT_EQ(LoadBytes(log, c.bytes), c.zeroAt);
        EXPECT_EQ(log.Text(), c.text);
        ExpectIndexMatchesText(log);
    }
}

TEST_F(RecordLogTest, LoadOfLargeFilesMatchesTheByteWiseConversion) {
    // Breaks of every kind at every offset, over many read chunks and their seams.
    std::mt19937 random(42);
    // CR and LF stand twice, so four bytes in seven are breaks and pairs, doubled CRs and LF-CR
    // runs all turn up often. It also keeps lines far below the 4096 bytes that Strings returns.
    const char alphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', ' '};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
    for (const std::size_t size : {65'535u, 65'536u, 65'537u, 300'000u}) {
        SCOPED_TRACE(size);
        // Every zero is overwritten below; one left over would end the load early.
        std::string bytes(size, '\0');
        for (char& byte : bytes)
            byte = alphabet[pick(random)];
        RecordLog log;
        LoadBytes(log, bytes);
        EXPECT_EQ(log.Text(), NormalisedByDefinition(bytes));
        ExpectIndexMatchesText(log);
    }
}

TEST_F(RecordLogTest, CrLfAcrossEveryOffsetOfALongLineStaysOneBreak) {
    for (const std::size_t before : {65'534u, 65'535u, 65'536u, 131'071u}) {
        SCOPED_TRACE(before);
        // With 65,535 bytes before it, the CR is the last byte of the first 65,536 and its LF the
        // first of the next. The closing lone CR has no byte after it and must still become a full
        // break.
        const std::string bytes = std::string(before, 'x') + "\r\ny\r";
        RecordLog log;
        LoadBytes(log, bytes);
        EXPECT_EQ(log.Text(), std::string(before, 'x') + "\r\ny\r\n");
        // Strings would cut the long line, so the lines are counted instead of compared; a pair
        // taken as two breaks would give three.
        EXPECT_EQ(log.Count(), 2);
    }
}

// A text normalises to what a save and a load give back of it, and to nothing else; a CR at
// the end of one piece of the comparison waits for the next.
TEST(NormalisesTo, WhatASaveAndALoadGiveBack) {
    const std::string piece(65'535, 'x');
    const std::string_view texts[] = {"", "a\nb\r\n\rc", "\r", "plain\r\n"};
    // Each CR falls at offset 65,535: once followed by its LF, once by another character and once
    // by the end of the text.
    const std::string long_texts[] = {piece + "\r\ny", piece + "\ry", piece + "\r"};
    std::vector<std::string> all(std::begin(texts), std::end(texts));
    all.insert(all.end(), std::begin(long_texts), std::end(long_texts));
    for (const std::string& text : all) {
        const std::string normalised = NormalisedByDefinition(text);
        EXPECT_TRUE(core::NormalisesTo(text, normalised)) << text.size();
        EXPECT_FALSE(core::NormalisesTo(text, normalised + "z")) << text.size();
        // An empty text has no first byte to drop and no last one to change.
        if (!normalised.empty()) {
            EXPECT_FALSE(core::NormalisesTo(text, normalised.substr(1))) << text.size();
            std::string changed = normalised;
            // Picks a letter that differs from the present last byte, so the altered text can
            // never equal the normalised one.
            changed.back() = changed.back() == 'q' ? 'r' : 'q';
            EXPECT_FALSE(core::NormalisesTo(text, changed)) << text.size();
        }
    }
}

TEST_F(RecordLogTest, TakeLoadedIsALoadOfTheSameFile) {
    RecordLog loaded;
    // The explicit length carries the zero byte and the c into the file; the load then stops at
    // the zero.
    LoadBytes(loaded, std::string("a\nb\0c", 5));
    RecordLog log;
    log.Add("earlier");
    log.TakeLoaded(loaded);
    EXPECT_EQ(log.Text(), "a\r\nb");
    EXPECT_EQ(LinesOf(log), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(log.Modified());
    // The two logs trade contents: the text log held before is now in the source, so the source
    // must not be taken for an unchanged copy of the file.
    EXPECT_EQ(loaded.Text(), "earlier\r\n");
}

TEST_F(RecordLogTest, AddAfterALoadedFileWithoutFinalBreakOpensANewLine) {
    RecordLog log;
    LoadBytes(log, "a\nb");
    log.Add("c");
    EXPECT_EQ(log.Text(), "a\r\nb\r\nc");
    EXPECT_EQ(LinesOf(log), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RecordLogTest, SaveAndLoadRoundTrip) {
    const std::string path = dir_ / "round.dat";
    RecordLog empty;
    // Saving an empty log still creates the file, with no bytes in it.
    empty.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), "");
    RecordLog loaded;
    // Shows that a load replaces the earlier lines, even when the file is empty.
    loaded.Add("stale");
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Text(), "");
    EXPECT_EQ(loaded.Count(), 0);

    RecordLog log;
    for (const char* entry : {"one", "\n$\n", "three\rcr"})
        log.Add(entry);
    log.SaveToFile(path);
    loaded.LoadFromFile(path);
    // Three entries come back as six lines: the LFs around the $ each become a break, and the CR
    // splits the last entry.
    EXPECT_EQ(LinesOf(loaded), (std::vector<std::string>{"one", "", "$", "", "three", "cr"}));
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"round.dat"}));  // no temporary left
}

TEST_F(RecordLogTest, SaveReplacesAnExistingFileKeepingItsPermissions) {
    const std::string path = dir_ / "kept.dat";
    // Longer than the new content, so a leftover tail would show in the comparison.
    WriteBytes(path, "a much longer earlier content");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    RecordLog log;
    log.Add("new");
    log.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(RecordLogTest, SaveCreatesANewFileWithTheUsualPermissions) {
    // A new file asks for 0666, and the mask 027 takes away group write and all rights of others,
    // leaving 0640. The mask belongs to the whole process, so it is put back before anything is
    // asserted.
    const mode_t old_mask = ::umask(027);
    RecordLog log;
    log.SaveToFile(dir_ / "new.dat");
    ::umask(old_mask);
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / "new.dat").c_str(), &info), 0);
    // 07777 drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(RecordLogTest, SaveThroughASymbolicLinkReplacesTheFileItNames) {
    const std::string target = dir_ / "target.dat";
    const std::string link = dir_ / "link.dat";
    WriteBytes(target, "old");
    fs::create_symlink(target, link);
    RecordLog log;
    log.Add("new");
    log.SaveToFile(link);
    // Replacing the path itself would have turned the link into a plain file and left the target
    // old.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "new\r\n");
}

TEST_F(RecordLogTest, SaveToAPlaceThatCannotHoldTheFileNamesIt) {
    const std::string missing_folder = dir_ / "missing/record.dat";
    const std::string folder = dir_ / "folder";
    fs::create_directory(folder);
    RecordLog log;
    log.Add("a");
    for (const std::string& path : {missing_folder, folder}) {
        SCOPED_TRACE(path);
        ExpectError<FileError>([&] { log.SaveToFile(path); }, "ﾌｧｲﾙ " + path + " を作成できません");
        // A failed save must keep the log marked as changed, or the unsaved lines could be taken
        // for saved.
        EXPECT_TRUE(log.Modified());
    }
    EXPECT_TRUE(fs::is_directory(folder));
}

// Lowers the file size limit so that writes past it fail with EFBIG instead of a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // The default action of SIGXFSZ ends the process, so it is ignored before the limit drops.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit is lowered. An unprivileged process may raise that back up to the
        // hard limit, which the destructor relies on.
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // A copy would restore the limit and the handler a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*old_handler_)(int);
};

// Replaced through a temporary file, or written in place because another name links to it:
// either way a write that cannot be done whole leaves the earlier file byte for byte.
TEST_F(RecordLogTest, FailedWriteKeepsTheEarlierFileAndLeavesNoTemporary) {
    const std::string path = dir_ / "earlier.dat";
    const std::string earlier = "earlier record\r\n";
    RecordLog log;
    // 100,002 bytes with its CR LF, far past the 4096 allowed below, so the write fails partway.
    log.Add(std::string(100'000, 's'));
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "single");
        WriteBytes(path, earlier);
        if (linked) fs::create_hard_link(path, dir_ / "link.dat");
        {
            // Lives only inside this block, so the limit is lifted before the checks and the next
            // round's writes.
            const FileSizeLimit limit(4096);
            ExpectError<FileError>([&] { log.SaveToFile(path); }, "ｽﾄﾘｰﾑへの書き込みｴﾗｰ");
        }
        EXPECT_EQ(ReadBytes(path), earlier);
        // Still two names for one file: the save did not swap in a new file under one of them.
        EXPECT_EQ(fs::hard_link_count(path), linked ? 2u : 1u);
        EXPECT_TRUE(log.Modified());
    }
    // Removes the test's own link, so that any other name in the listing would be a temporary left
    // behind.
    fs::remove(dir_ / "link.dat");
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"earlier.dat"}));
}

TEST_F(RecordLogTest, FailedLoadLeavesTheLogAsItWas) {
    const std::string missing = dir_ / "missing.dat";
    const std::string folder = dir_ / "folder";
    fs::create_directory(folder);
    RecordLog log;
    log.Add("unsaved");
    for (const std::string& path : {missing, folder}) {
        SCOPED_TRACE(path);
        ExpectError<FileError>([&] { log.LoadFromFile(path); }, "ﾌｧｲﾙ " + path + " は開けません");
        EXPECT_EQ(log.Text(), "unsaved\r\n");
        EXPECT_EQ(log.Count(), 1);
        // The flag too must survive a failed load, as the lines are still unsaved.
        EXPECT_TRUE(log.Modified());
    }
}

TEST_F(RecordLogTest, AddPastTheCapacityIsRefusedAndChangesNothing) {
    RecordLog log(10);
    log.Add("12345678");  // exactly 10 bytes with its CR LF
    EXPECT_EQ(log.Text(), "12345678\r\n");
    // Even an empty entry needs two bytes for its CR LF, which would make twelve.
    ExpectError<FileError>([&] { log.Add(""); }, kCapacityMessage);
    EXPECT_EQ(log.Text(), "12345678\r\n");
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(RecordLogTest, LoadPastTheCapacityIsRefusedAndChangesNothing) {
    RecordLog log(10);
    log.Add("kept");
    const std::string path = dir_ / "too_big.dat";
    // The limit applies to the converted text, so a file that fits by its size on disk can still
    // be refused.
    WriteBytes(path, "123456789\n");  // 10 bytes in the file, 11 once normalised
    ExpectError<FileError>([&] { log.LoadFromFile(path); }, kCapacityMessage);
    EXPECT_EQ(log.Text(), "kept\r\n");
    EXPECT_EQ(log.Count(), 1);
    LoadBytes(log, "12345678\n");  // exactly 10 once normalised
    EXPECT_EQ(log.Text(), "12345678\r\n");
}

TEST_F(RecordLogTest, ModifiedTracksChangesSinceTheLastClearLoadOrSave) {
    const std::string path = dir_ / "flag.dat";
    RecordLog log;
    EXPECT_FALSE(log.Modified());
    log.Add("a");
    EXPECT_TRUE(log.Modified());
    log.SaveToFile(path);
    EXPECT_FALSE(log.Modified());
    // Nothing lies at this index, so nothing changes and the flag stays clear.
    log.Delete(5);
    EXPECT_FALSE(log.Modified());
    log.Delete(0);
    EXPECT_TRUE(log.Modified());
    // The load replaces the text changed by Delete with what the file holds, so log and file agree
    // again.
    log.LoadFromFile(path);
    EXPECT_FALSE(log.Modified());
    log.Add("b");
    log.Clear();
    EXPECT_FALSE(log.Modified());
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(log.Count(), 0);
    log.Add("c");
    EXPECT_TRUE(log.Modified());
    log.SetModified(false);
    EXPECT_FALSE(log.Modified());
}

}  // namespace
}  // namespace core
