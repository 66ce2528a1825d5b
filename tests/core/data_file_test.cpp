#include "core/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace core {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Bytes that give their first piece and then fail, as a writer that runs out of what it
// writes from.
void FailAfterAPiece(const DataFilePut& put) {
    put(std::string(100'000, 'n'));
    throw std::runtime_error("no more bytes");
}

// Through a temporary file, and in place over a file with another link: bytes that fail
// part-way leave the earlier file, or none, and no temporary file.
TEST(WriteDataFile, BytesThatFailPartWayLeaveTheEarlierFileAndNoTemporary) {
    const std::string earlier = "earlier\r\n";
    const struct {
        const char* name;
        bool earlier, linked;
    } cases[] = {
        {"over an earlier file", true, false},
        {"to a new file", false, false},
        {"in place over a hard-linked file", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::TempFolder dir;
        const std::string path = dir / "record.dat";
        if (c.earlier) WriteBytes(path, earlier);
        if (c.linked) std::filesystem::create_hard_link(path, dir / "link");
        EXPECT_THROW(WriteDataFile(path, FailAfterAPiece), std::runtime_error);
        std::vector<std::string> names = dir.Names();
        std::sort(names.begin(), names.end());
        std::vector<std::string> kept;
        if (c.linked) kept.push_back("link");
        if (c.earlier) kept.push_back("record.dat");
        EXPECT_EQ(names, kept);
        if (c.earlier) {
            EXPECT_EQ(ReadBytes(path), earlier);
        }
    }
}

// A piece at a time, in place as well as through a temporary file, the file gets the
// pieces in order.
TEST(WriteDataFile, WritesThePiecesInOrder) {
    const auto pieces = [](const DataFilePut& put) {
        for (const std::string_view piece : {"first,", "", "second,", "third\r\n"})
            put(piece);
    };
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "in place" : "through a temporary file");
        const testing_support::TempFolder dir;
        const std::string path = dir / "record.dat";
        WriteBytes(path, "an earlier text longer than the new one\r\n");
        if (linked) std::filesystem::create_hard_link(path, dir / "link");
        WriteDataFile(path, pieces);
        EXPECT_EQ(ReadBytes(path), "first,second,third\r\n");
    }
}

}  // namespace
}  // namespace core
