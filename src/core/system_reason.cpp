#include "core/system_reason.h"

#include <cerrno>
#include <cstring>

namespace core {

std::string SystemReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "権限がありません";
        case ENOENT:
            return "ファイルまたはフォルダがありません";
        case ENOSPC:
            return "ディスクの空きがありません";
        case EROFS:
            return "読み取り専用のファイルシステムです";
        case EISDIR:
            return "フォルダです";
        case ENAMETOOLONG:
            return "名前が長すぎます";
        case EFBIG:
            return "ファイルが大きすぎます";
        case EDQUOT:
            return "ディスクの使用量の制限を超えました";
        default:
            return std::strerror(error);
    }
}

}  // namespace core
