/*
 * Checks the export of a record log to CSV, from the text of the log down to single cells.
 * CraftedLog and random logs go through RecordLogCsv, ParseCsv reads the result back under strict
 * rules, and ExpectRows compares the cells with a table written out by hand. The same crafted log
 * is exported to a file and read by Python's csv module as a second opinion. A large log is
 * exported in a child process under a memory limit. The last tests take the time, seconds and cell
 * functions one by one, with tables of inputs and exact results.
 */
#include "core/csv_export.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/csv_field.h"
#include "core/csv_time.h"
#include "core/data_file.h"
#include "core/record_format.h"
#include "core/record_log.h"
#include "support/expect_error.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace core {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

using Row = std::array<std::string, 6>;

// Defined before kCraftedRows, which copies it during start-up; objects of one source file are
// initialised in the order they are written. ExpectRows also takes the column names in its
// messages from here.
const Row kHeaderRow{"record", "start", "elapsed_s", "time_of_day", "reading", "percent"};

// The log as the recorder keeps it: each header one entry with its lone LFs, the end of a
// full time span one entry "\n$\n".
RecordLog CraftedLog() {
    RecordLog log;
    // A braced list in a range-for needs elements of one type, which is why literals and marks are
    // wrapped in std::string.
    for (const std::string& entry : {
             std::string("500, 001.00"),  // before any record
             RecordHeader({"Bench A\r\nsecond line", "3600", "23:59:58", "10"}, true),
             std::string("0, 001.00"),
             std::string("1500, 012.34"),
             std::string("2005,-0.5000"),
             std::string("86402000, 5.000"),
             std::string("3000,    O.L"),  // no number
             std::string("-1500, 001.00"),
             std::string("4000,\"12\",3"),
             std::string("4500, 1.2\xB5V"),  // a byte of the meter's own code page
             std::string("5,OL"),            // too short for the replay, a sample all the same
             std::string("4600,=1+2+3D"),    // the reading of the reply "AB=1+2+3DEFG"
             std::string(kStopMark),
             std::string("6000, 001.00"),
             std::string("12a,3"),
             std::string("2147483648, 1"),
             RecordHeader({"", "60", "25:61:00", "abc"}, false),
             std::string(kStartMark),  // right after a start mark: not one itself
             std::string("0, 012.34"),
             std::string(kSpanEndMark),
             std::string("200, 012.34"),
         }) {
        log.Add(entry);
    }
    return log;
}

// One row for each sample line of CraftedLog, in order; headers, marks, "12a,3" and "2147483648,
// 1", whose time is past the 32-bit range, give none. Outside a record, which a stop mark or a
// span end closes, only the elapsed time and the reading are filled. In record 1, 23:59:58 plus
// 2.005 s passes midnight and gives 1+00:00:00.005, while a negative elapsed time leaves the time
// of day empty. Record 2 has a start and a range that cannot be read, so the cells that depend on
// them are empty.
const std::vector<Row> kCraftedRows = {
    kHeaderRow,
    {"", "", "0.500", "", " 001.00", ""},
    {"1", "23:59:58", "0.000", "23:59:58.000", " 001.00", "10"},
    {"1", "23:59:58", "1.500", "23:59:59.500", " 012.34", "123.4"},
    {"1", "23:59:58", "2.005", "1+00:00:00.005", "-0.5000", "-5"},
    {"1", "23:59:58", "86402.000", "2+00:00:00.000", " 5.000", "5"},
    {"1", "23:59:58", "3.000", "1+00:00:01.000", "    O.L", ""},
    {"1", "23:59:58", "-1.500", "", " 001.00", "10"},
    {"1", "23:59:58", "4.000", "1+00:00:02.000", "\"12\",3", ""},
    {"1", "23:59:58", "4.500", "1+00:00:02.500", " 1.2\uFFFDV", ""},
    {"1", "23:59:58", "0.005", "23:59:58.005", "OL", ""},
    {"1", "23:59:58", "4.600", "1+00:00:02.600", "'=1+2+3D", ""},
    {"", "", "6.000", "", " 001.00", ""},
    {"2", "", "0.000", "", " 012.34", ""},
    {"", "", "0.200", "", " 012.34", ""},
};

// RFC 4180 read strictly: every row ended by CR LF, quotes only around a whole cell, and
// within them only doubled.
std::vector<Row> ParseCsv(std::string_view text) {
    std::vector<Row> rows;
    // The last element is the cell being read, so there is one from the start, and a comma adds
    // the next even when nothing follows it.
    std::vector<std::string> cells{""};
    // True only before the first character of a cell, the one place where a quote may open it.
    bool cellStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' && cellStart) {
            // Runs to the closing quote. A doubled quote adds one character and moves on by two,
            // so "say ""hi""" in quotes reads as say "hi".
            for (++i; i < text.size() && (text[i] != '"' || text.substr(i, 2) == "\"\""); ++i)
                cells.back() += text[i] == '"' ? text[i++] : text[i];
            // The index is on the closing quote, or at the end of the text if there was none;
            // substr then gives an empty view and the check fails without reading past the end.
            EXPECT_TRUE(text.substr(i, 2) == "\"," || text.substr(i, 3) == "\"\r\n") << "at " << i;
            cellStart = false;
        } else if (c == ',') {
            cells.emplace_back();
            cellStart = true;
        } else if (text.substr(i, 2) == "\r\n") {
            EXPECT_EQ(cells.size(), 6u) << "row " << rows.size();
            // Makes the six indexes below valid even after a row of the wrong length has been
            // reported.
            cells.resize(6);
            rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
            cells = {""};
            cellStart = true;
            // Steps over the CR; the loop's own increment steps over the LF.
            ++i;
        } else {
            EXPECT_TRUE(c != '"' && c != '\r' && c != '\n') << "at " << i;
            cells.back() += c;
            cellStart = false;
        }
    }
    // A final CR LF leaves exactly one empty cell. Text without its line end would still be in the
    // list here.
    EXPECT_EQ(cells, std::vector<std::string>{""}) << "text after the last CR LF";
    return rows;
}

void ExpectRows(const std::vector<Row>& rows, const std::vector<Row>& expected) {
    // Stops before the loop, which indexes both lists by the same row.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t cell = 0; cell < kHeaderRow.size(); ++cell)
            EXPECT_EQ(rows[row][cell], expected[row][cell])
                << "row " << row << ", " << kHeaderRow[cell];
    }
}

TEST(RecordLogCsv, GivesEverySampleLineWithItsRecordTimesAndPercent) {
    ExpectRows(ParseCsv(RecordLogCsv(CraftedLog().Text(), '.')), kCraftedRows);
}

TEST(RecordLogCsv, TheLogAsKeptAndAsLoadedFromItsSaveGiveTheSameCsv) {
    const TempFolder dir;
    RecordLog live = CraftedLog();
    live.SaveToFile(dir / "log.dat");
    RecordLog loaded;
    loaded.LoadFromFile(dir / "log.dat");
    // The saved form has to differ from the kept one, or the comparison below would only set a
    // text against itself.
    ASSERT_NE(loaded.Text(), live.Text());
    EXPECT_EQ(RecordLogCsv(loaded.Text(), '.'), RecordLogCsv(live.Text(), '.'));
}

// With a comma as separator the range "0,5" is 0.5, and 12.34 / 0.5 is 2468 percent. With a point
// it is not a number, so the percent cell stays empty. The start is kept as written, while the
// time of day is padded to 09.
TEST(RecordLogCsv, TheRangeIsReadWithTheDecimalSeparatorGiven) {
    RecordLog log;
    log.Add(RecordHeader({"", "3600", "9:00:00", "0,5"}, true));
    log.Add("250, 012.34");
    const std::vector<Row> expected = {
        kHeaderRow, {"1", "9:00:00", "0.250", "09:00:00.250", " 012.34", "2468"}};
    ExpectRows(ParseCsv(RecordLogCsv(log.Text(), ',')), expected);
    EXPECT_EQ(ParseCsv(RecordLogCsv(log.Text(), '.'))[1][5], "");
}

// Logs of random pieces, marks, header lines, sample lines and stray bytes, joined by every
// kind of break: each gives strict RFC 4180 rows, one for every sample line, and the same CSV
// once saved and loaded again.
TEST(RecordLogCsv, AnyLogGivesARowForEverySampleLineAndTheSameCsvOnceLoaded) {
    const std::string_view pieces[] = {"@",
                                       "$",
                                       "\n$\n",
                                       "",
                                       "X_Axsis_Full(sec):60",
                                       "23:59:59",
                                       "3:04:05 PM",
                                       "DMM_Y_Axsis_Range:10mV",
                                       "DMM_Y_Axsis_Range:0mV",
                                       "12, 012.34",
                                       "-5,\"a\"",
                                       "7,\xB5\xFF",
                                       "8,\xE3\x81",
                                       "x,1",
                                       "5,OL",
                                       "2147483647,-99999.9"};
    const std::string_view breaks[] = {"\r\n", "\r", "\n"};
    // The engine's raw values are used with a remainder instead of a distribution, so the fixed
    // seed gives the same logs with any standard library.
    std::mt19937 random(1234);
    const TempFolder dir;
    for (int i = 0; i < 50; ++i) {
        std::string text;
        for (int piece = 0; piece < 200; ++piece) {
            text.append(pieces[random() % std::size(pieces)]);
            text.append(breaks[random() % std::size(breaks)]);
        }
        RecordLog log;
        log.Restore(text);
        log.SaveToFile(dir / "log.dat");
        RecordLog loaded;
        loaded.LoadFromFile(dir / "log.dat");
        const std::string csv = RecordLogCsv(log.Text(), '.');
        ASSERT_EQ(RecordLogCsv(loaded.Text(), '.'), csv);
        // The expected number of rows comes from SplitSampleLine over the loaded lines, plus one
        // for the header row.
        int sampleLines = 0;
        for (int line = 0; line < loaded.Count(); ++line)
            sampleLines += SplitSampleLine(loaded.Strings(line)).has_value();
        EXPECT_EQ(ParseCsv(csv).size(), static_cast<std::size_t>(sampleLines) + 1);
    }
}

TEST(ExportCsv, WritesTheCsvAsASaveWritesTheLog) {
    const TempFolder dir;
    const RecordLog log = CraftedLog();
    ExportCsv(log, dir / "log.csv", '.');
    EXPECT_EQ(ReadBytes(dir / "log.csv"), RecordLogCsv(log.Text(), '.'));
    // The target is the folder itself, which cannot be opened as a file to write, so the export
    // must fail with the error for creating that path.
    testing_support::ExpectError<FileError>([&] { ExportCsv(log, dir.Path(), '.'); },
                                            CreateError(dir.Path()).what());
}

// A figure of this process's /proc/self/status, in KiB; 0 when it is not there.
rlim_t StatusKiB(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string name; status >> name;) {
        rlim_t kib = 0;
        // The name is read with its colon, as in "VmData:", and compared without it. The stream
        // gives no empty word, so size() - 1 cannot wrap.
        if (name.substr(0, name.size() - 1) == field && status >> kib) return kib;
        // Drops the rest of the line, so that the next word read is again a field name.
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

// One record of 1,500,000 sample lines: a log of 28 MB whose CSV takes 75 MB.
RecordLog LargeRecord() {
    RecordLog log;
    log.Add(RecordHeader({"Bench A\r\n", "3600", "12:00:00", "100"}, true));
    for (int i = 0; i < 1'500'000; ++i) {
        std::array<char, 32> line;
        // The largest time, 1,499,999 * 500 = 749,999,500, still fits in an int. The width of 6
        // pads readings with zeros, as in 012.34, and the longest line is well within 32 bytes.
        std::snprintf(line.data(), line.size(), "%d, %06.2f", i * 500, (i % 10'000) / 100.0);
        log.Add(line.data());
    }
    log.Add(kStopMark);
    return log;
}

// Over a new file, over an earlier one and in place over one with another link, the export
// writes a large log's CSV in a child process whose private memory may grow by no more than
// 64 MB: the CSV is never held whole.
TEST(ExportCsv, TakesAtMost64MBBesideTheLogForALargeLog) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves its memory as it goes";
#endif
    const TempFolder dir;
    const RecordLog log = LargeRecord();
    const std::string csv = RecordLogCsv(log.Text(), '.');
    // The CSV must be larger than the 64,000,000 bytes of growth allowed below; a smaller one
    // could be held whole and the test would still pass.
    ASSERT_GT(csv.size(), 70'000'000u);
    const struct {
        const char* file;
        bool earlier, linked;
    } cases[] = {
        {"new.csv", false, false}, {"earlier.csv", true, false}, {"linked.csv", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir / c.file;
        if (c.earlier) WriteBytes(path, "earlier\r\n");
        // A link can only be made to a file that exists, so a linked case has to be an earlier one
        // too.
        if (c.linked) std::filesystem::create_hard_link(path, dir / "link");
        // Taken just before the child starts, so the log and the CSV already in memory count as
        // the base and only growth is limited. The figure is in KiB, the limit in bytes.
        const rlim_t limit = StatusKiB("VmData") * 1024 + 64'000'000;
        // The limit is set in the child and ends with it. Exit code 2 means the limit could not be
        // set, 0 that the export returned; running out of memory ends in neither.
        EXPECT_EXIT(
            {
                rlimit data{};
                ::getrlimit(RLIMIT_DATA, &data);
                data.rlim_cur = limit;
                if (::setrlimit(RLIMIT_DATA, &data) != 0) std::exit(2);
                ExportCsv(log, path, '.');
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
        // Compared inside EXPECT_TRUE, so a failure does not print two texts of 75 MB.
        EXPECT_TRUE(ReadBytes(path) == csv);
    }
}

// The cells joined by unit separators, the rows by record separators.
std::string Joined(const std::vector<Row>& rows) {
    // Neither separator occurs in a crafted cell, so two tables give the same text only if their
    // cells are split alike.
    std::string text;
    for (const Row& row : rows) {
        if (!text.empty()) text += '\x1e';
        for (std::size_t cell = 0; cell < row.size(); ++cell)
            text.append(cell == 0 ? "" : "\x1f").append(row[cell]);
    }
    return text;
}

TEST(ExportCsv, PythonsCsvReaderReadsTheSameCells) {
    if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
    const TempFolder dir;
    ExportCsv(CraftedLog(), dir / "log.csv", '.');
    // newline='' leaves the line breaks to the csv module, and strict=True makes it raise an error
    // on bad input. Writing encoded bytes to the buffer keeps the output UTF-8 whatever the
    // locale.
    const std::string command =
        "python3 -c \"import csv, sys\n"
        "with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
        "    rows = list(csv.reader(f, strict=True))\n"
        "sys.stdout.buffer.write('\\x1e'.join('\\x1f'.join(r) for r in rows).encode())\" " +
        dir / "log.csv";
    FILE* python = ::popen(command.c_str(), "r");
    ASSERT_NE(python, nullptr);
    std::string read;
    std::array<char, 4096> chunk;
    // Reads until Python closes its end, so the output is complete before pclose waits for the
    // exit status; an error raised in the script makes that status nonzero.
    for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), python)) > 0;)
        read.append(chunk.data(), got);
    ASSERT_EQ(::pclose(python), 0);
    EXPECT_EQ(read, Joined(kCraftedRows));
}

// The hour may have one digit, minutes and seconds need two, and both separators must be the same.
// A marker stands before or after the time with exactly one blank between. With a marker the hour
// runs from 1 to 12: 12:00:00 AM is 0, and 3:04:05 PM is 15 h 4 min 5 s, or 54,245,000 ms.
TEST(ReadTimeOfDay, TakesTheClocksOfTheHeader) {
    constexpr std::int32_t kHour = 3'600'000;
    const std::pair<std::string_view, std::optional<std::int32_t>> cases[] = {
        {"15:10:24", 15 * kHour + 10 * 60'000 + 24'000},
        {"3:04:05", 3 * kHour + 4 * 60'000 + 5'000},
        {"03:04:05", 3 * kHour + 4 * 60'000 + 5'000},
        {"0:00:00", 0},
        {"23:59:59", 24 * kHour - 1000},
        {"3:04:05 PM", 15 * kHour + 4 * 60'000 + 5'000},
        {"3:04:05 pm", 15 * kHour + 4 * 60'000 + 5'000},
        {"3:04:05 a.m.", 3 * kHour + 4 * 60'000 + 5'000},
        {"03:04:05 P.M.", 15 * kHour + 4 * 60'000 + 5'000},
        {"12:00:00 AM", 0},
        {"12:30:00 PM", 12 * kHour + 30 * 60'000},
        {"24:00:00", std::nullopt},
        {"25:61:00", std::nullopt},
        {"12:60:00", std::nullopt},
        {"12:00:60", std::nullopt},
        {"0:00:00 AM", std::nullopt},
        {"13:00:00 PM", std::nullopt},
        {"3:04:05PM", std::nullopt},
        {"3:04:05 Pm", std::nullopt},
        {"3:04:05  PM", std::nullopt},
        {"3:04:05 下午", std::nullopt},
        {"3:4:05", std::nullopt},
        {"123:04:05", std::nullopt},
        {"3.04.05", 3 * kHour + 4 * 60'000 + 5'000},
        {"15.10.24", 15 * kHour + 10 * 60'000 + 24'000},
        {"03.04.05 PM", 15 * kHour + 4 * 60'000 + 5'000},
        {"AM 3:04:05", 3 * kHour + 4 * 60'000 + 5'000},
        {"PM 3:10:24", 15 * kHour + 10 * 60'000 + 24'000},
        {"3:04.05", std::nullopt},
        {"3.04:05", std::nullopt},
        {"AM  3:04:05", std::nullopt},
        {"AM 3:04:05 PM", std::nullopt},
        {"AN 3:04:05", std::nullopt},
        {"3:04:05 GD", std::nullopt},
        {"PM3:04:05", std::nullopt},
        {" 3:04:05", std::nullopt},
        {"3:04:05 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, milliseconds] : cases)
        EXPECT_EQ(ReadTimeOfDay(text), milliseconds) << text;
}

// For -5 the whole seconds are 0, which carries no sign, so the minus has to be written on its
// own. The last case is the lowest 32-bit value, whose negation does not fit in 32 bits; it is
// spelled as a difference because 2147483648 is not an int literal.
TEST(AppendSeconds, GivesThreeDecimals) {
    const std::pair<std::int32_t, std::string_view> cases[] = {
        {12005, "12.005"},
        {0, "0.000"},
        {-1500, "-1.500"},
        {-5, "-0.005"},
        {999, "0.999"},
        {2147483647, "2147483.647"},
        {-2147483647 - 1, "-2147483.648"},
    };
    for (const auto& [milliseconds, text] : cases) {
        std::string out;
        AppendSeconds(out, milliseconds);
        EXPECT_EQ(out, text) << milliseconds;
    }
}

// The days come first and only when there are any: 2 * kDay + 3,723,004 is two midnights plus 1 h
// 2 min 3.004 s. The last case is above 2 * 10^12 ms and needs the 64-bit argument.
TEST(AppendTimeOfDay, CountsTheMidnightsPassed) {
    constexpr std::int64_t kDay = 86'400'000;
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {0, "00:00:00.000"},
        {54'624'007, "15:10:24.007"},
        {kDay - 1, "23:59:59.999"},
        {kDay, "1+00:00:00.000"},
        {2 * kDay + 3'723'004, "2+01:02:03.004"},
        {24'857 * kDay + 86'399'999, "24857+23:59:59.999"},
    };
    for (const auto& [milliseconds, text] : cases) {
        std::string out;
        AppendTimeOfDay(out, milliseconds);
        EXPECT_EQ(out, text) << milliseconds;
    }
}

// A comma, a quote or a line break calls for quotes, a leading blank does not. Bytes that form no
// valid UTF-8 become U+FFFD one by one, so the four bytes F4 90 80 80 give four of them. In the
// last case both rules meet: the byte is replaced, the quote doubled and the cell quoted.
TEST(AppendCsvField, QuotesWhereNeededAndKeepsToUtf8) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {" 012.34", " 012.34"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\r\nb", "\"a\r\nb\""},
        {"\xCE\xBCV", "\xCE\xBCV"},                                // U+03BC
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // U+1F600
        {"1.2\xB5V", "1.2\xEF\xBF\xBDV"},                          // a lone byte of 0x80-0xFF
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xE3\x81", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // cut short
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"\xFF,\"", "\"\xEF\xBF\xBD,\"\"\""},
    };
    for (const auto& [bytes, cell] : cases) {
        std::string out;
        AppendCsvField(out, bytes);
        EXPECT_EQ(out, cell) << testing::PrintToString(std::string(bytes));
    }
}

// A cell starting with =, @, a tab or a CR gets an apostrophe in front, and so does one starting
// with + or - unless it is a plain number: "-1E" lacks the digits of its exponent, "-." has no
// digit at all. The apostrophe goes inside the quotes, as for "=1,2". A decimal comma still counts
// as a number, so "-0,500" is quoted but gets no apostrophe.
TEST(AppendCsvField, NoCellIsTakenForAFormula) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"=1+2+3D", "'=1+2+3D"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"+A1", "'+A1"},
        {"-O.L", "'-O.L"},
        {"-", "'-"},
        {"+", "'+"},
        {"-1+2", "'-1+2"},
        {"-.", "'-."},
        {"-1E", "'-1E"},
        {"\tcmd", "'\tcmd"},
        {"\r1", "\"'\r1\""},
        {"=1,2", "\"'=1,2\""},
        {"=\xB5", "'=\xEF\xBF\xBD"},
        // Plain numbers and cells that start otherwise stay as they are.
        {"-01.000", "-01.000"},
        {"+1.2345", "+1.2345"},
        {"-0.5000", "-0.5000"},
        {"-.5", "-.5"},
        {"-5.", "-5."},
        {"-0,500", "\"-0,500\""},
        {"-1.5E-3", "-1.5E-3"},
        {"+2e+10", "+2e+10"},
        {" =1+2", " =1+2"},
        {"1=2", "1=2"},
        {"O.L", "O.L"},
    };
    for (const auto& [bytes, cell] : cases) {
        std::string out;
        AppendCsvField(out, bytes);
        EXPECT_EQ(out, cell) << testing::PrintToString(std::string(bytes));
    }
}

}  // namespace
}  // namespace core
