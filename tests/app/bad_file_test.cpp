// Data files nobody meant for the recorder: each loads or fails with its message, and the
// replay skips or stops as it should.

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <atomic>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "core/error.h"
#include "recorder_fixture.h"
#include "support/case_name.h"

namespace {

using testing_support::RecorderTest;

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(byte(generator));
    return bytes;
}

struct BadFile {
    const char* name;
    // Made inside the test: made with the table, the large ones would be built in every test
    // process, whichever test it runs.
    std::function<std::string()> make;
    int lines;  // after the load; -1 when only "it loads" matters
};

class BadFiles : public RecorderTest, public ::testing::WithParamInterface<BadFile> {};

// A load cut at a zero byte says where; any other load says nothing.
TEST_P(BadFiles, LoadAndReplayWithoutHarm) {
    const BadFile& file = GetParam();
    const std::string bytes = file.make();
    LoadLog(bytes);
    QCoreApplication::processEvents();
    const std::size_t zero = bytes.find('\0');
    if (zero == std::string::npos) {
        EXPECT_TRUE(reports.isEmpty());
    } else {
        EXPECT_EQ(
            reports,
            QStringList(QStringLiteral("ﾌｧｲﾙ %1 は NUL 文字の前の %2 ﾊﾞｲﾄまでしか読み込めません.")
                            .arg(TempPath(QStringLiteral("loaded.dat")))
                            .arg(zero)));
    }
    if (file.lines >= 0) {
        EXPECT_EQ(form1->Session().DataStock.Count(), file.lines);
    }
    EXPECT_LE(form1->Session().DataStock.Text().size(), 2 * std::min(zero, bytes.size()));
    EXPECT_NO_THROW(form1->Session().ReplayLog());
}

std::string SampleRecordWith(const std::string& odd) {
    return "@\r\n1000, 012.34\r\n" + odd + "\r\n2000, 012.34\r\n$\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(
        BadFile{"RandomBytes", [] { return RandomBytes(1 << 20, 1); }, -1},
        BadFile{"RandomBytesWithMarks",
                [] { return "@\r\n" + RandomBytes(1 << 16, 2) + "\r\n$\r\n"; }, -1},
        BadFile{"FiftyMegabyteLine", [] { return std::string(50 << 20, '7'); }, 1},
        BadFile{"OnlyCarriageReturns", [] { return std::string(100'000, '\r'); }, 100'000},
        BadFile{"OnlyLineFeeds", [] { return std::string(100'000, '\n'); }, 100'000},
        BadFile{"InvalidUtf8",
                [] { return SampleRecordWith("\xC3\x28\xA0\xA1\xF0\x28\x8C\xBC\xFF\xFE"); }, 5},
        BadFile{"ShiftJisBytes",
                [] { return SampleRecordWith("\x82\xA0\x82\xA2\x83\x5C\x81\x0D\x0A"); }, 6},
        BadFile{"NulFirst", [] { return std::string("\0@\r\n", 4); }, 0},
        BadFile{"NulInTheMiddle",
                [] {
                    return SampleRecordWith(
                        std::string("12\0"
                                    "34",
                                    5));
                },
                3}),
    testing_support::CaseName());

TEST_F(RecorderTest, ADirectoryIsNotOpened) {
    form1->Session().DataStock.Add("kept");
    ChooseFileNext(folder.path());
    EXPECT_THROW(form1->ReadDataClick(), core::FileError);
    EXPECT_EQ(form1->Session().DataStock.Text(), "kept\r\n");
}

// Another program keeps appending while the file loads: a consistent text, or the message and
// the log as it was. Once the writing stops, the file loads whole.
TEST_F(RecorderTest, AFileBeingWrittenLoadsAsItStandsOrFails) {
    const QString path = TempPath(QStringLiteral("growing.dat"));
    std::ofstream(path.toStdString()) << std::string(8 << 20, '1') << "\n";
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        const int fd = ::open(path.toStdString().c_str(), O_WRONLY | O_APPEND);
        const std::string line = "1234, 012.34\n";
        while (!stop) {
            if (::write(fd, line.data(), line.size()) < 0) break;
        }
        ::close(fd);
    });
    ChooseFileNext(path);
    for (int i = 0; i < 5; ++i) {
        const std::string before = form1->Session().DataStock.Text();
        try {
            form1->ReadDataClick();
            EXPECT_TRUE(form1->Session().DataStock.Text().ends_with("\r\n"));
            EXPECT_EQ(form1->Session().DataStock.Text().find('\n'), 8u << 20 | 1u);
        } catch (const core::FileError& e) {
            EXPECT_EQ(std::string(e.what()), "ﾌｧｲﾙ " + path.toStdString() + " は開けません");
            EXPECT_EQ(form1->Session().DataStock.Text(), before);
        }
    }
    stop = true;
    writer.join();
    form1->ReadDataClick();
    std::ostringstream written;
    written << std::ifstream(path.toStdString()).rdbuf();
    EXPECT_EQ(form1->Session().DataStock.Text(),
              QString::fromStdString(written.str()).replace('\n', "\r\n").toStdString());
}

}  // namespace
