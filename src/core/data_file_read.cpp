// The data file's reading side: a load opens the file without waiting and reads it chunk by
// chunk.

#include "core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace core {
namespace {

// Small enough to stay in the processor's cache while it is scanned.
constexpr std::size_t kReadChunk = 64 * 1024;

struct stat StatusOf(const FileDescriptor& file, const std::string& path) {
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) throw OpenError(path);
    return info;
}

// A write, a cut or an append in between changes one of these.
bool SameContentStatus(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::optional<std::size_t> ReadChunks(const FileDescriptor& file, const std::string& path,
                                      const std::function<void(std::string_view)>& consume) {
    std::vector<char> chunk(kReadChunk);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(file.Get(), chunk.data(), chunk.size(), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw OpenError(path);
        if (got == 0) return std::nullopt;
        const std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
        const std::size_t zero = bytes.find('\0');
        consume(bytes.substr(0, zero));
        if (zero != bytes.npos) return static_cast<std::size_t>(offset) + zero;
        offset += got;
    }
}

}  // namespace

FileError OpenError(const std::string& path) {
    return FileError("ﾌｧｲﾙ " + path + " は開けません");
}

std::string CutLoadMessage(const std::string& path, std::size_t bytes) {
    return "ﾌｧｲﾙ " + path + " は NUL 文字の前の " + std::to_string(bytes) +
           " ﾊﾞｲﾄまでしか読み込めません";
}

// Looked at before it is opened, since opening a device can already act on it; looked at
// again once open, in case the name was given to another file in between.
FileDescriptor OpenDataFile(const std::string& path) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) throw OpenError(path);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | kOpenWithoutWaiting));
    struct stat opened {};
    if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
        throw OpenError(path);
    }
    return file;
}

std::size_t DataFileSize(const FileDescriptor& file, const std::string& path) {
    return static_cast<std::size_t>(StatusOf(file, path).st_size);
}

std::optional<std::size_t> ReadUpToZero(const FileDescriptor& file, const std::string& path,
                                        const std::function<void(std::string_view)>& consume) {
    const struct stat before = StatusOf(file, path);
    const std::optional<std::size_t> zero_at = ReadChunks(file, path, consume);
    if (!SameContentStatus(before, StatusOf(file, path))) throw OpenError(path);
    return zero_at;
}

}  // namespace core
