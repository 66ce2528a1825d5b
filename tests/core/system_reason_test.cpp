// The reasons the reports quote: the common ones in Japanese, any other in the system's words.

#include "core/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace core {
namespace {

TEST(SystemReason, GivesTheCommonReasonsInJapanese) {
    const struct {
        int error;
        std::string reason;
    } cases[] = {
        {EACCES, "権限がありません"},
        {EPERM, "権限がありません"},
        {ENOENT, "ファイルまたはフォルダがありません"},
        {ENOSPC, "ディスクの空きがありません"},
        {EROFS, "読み取り専用のファイルシステムです"},
        {EISDIR, "フォルダです"},
        {ENAMETOOLONG, "名前が長すぎます"},
        {EFBIG, "ファイルが大きすぎます"},
        {EDQUOT, "ディスクの使用量の制限を超えました"},
        {EBUSY, std::strerror(EBUSY)},
        {ENOTDIR, std::strerror(ENOTDIR)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemReason(c.error), c.reason) << std::strerror(c.error);
}

}  // namespace
}  // namespace core
