#include "core/data_file_claim.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>

#include "core/data_file.h"
#include "core/file_names.h"

namespace core {
namespace {

// As the kernel follows them.
constexpr int kMostLinks = 40;

// The name the saves write: the end of the chain of symbolic links, which need not exist yet.
std::string SavedName(std::string path) {
    for (int i = 0; i < kMostLinks; ++i) {
        std::array<char, PATH_MAX> target;
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) == target.size()) break;
        const std::string link(target.data(), static_cast<std::size_t>(length));
        path = link.starts_with('/') ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

void Lock(const FileDescriptor& file, const std::string& shown) {
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) == 0) return;
    throw errno == EWOULDBLOCK ? BusyError(shown) : CreateError(shown);
}

// The existing file, opened for writing as a save opens it, which changes nothing in it, and
// locked.
std::optional<FileDescriptor> OpenExisting(const std::string& name, const std::string& shown) {
    struct stat named {};
    if (::stat(name.c_str(), &named) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw CreateError(shown);
    }
    // Opening a device can already act on it.
    if (!S_ISREG(named.st_mode)) throw CreateError(shown);
    FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat opened {};
    if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || !SameFile(named, opened))
        throw CreateError(shown);
    Lock(file, shown);
    return file;
}

// The lock file, locked; nothing when the folder takes no new files. A claim that ends
// removes its lock file while it holds it, so a lock won on a file that no longer has the name
// is let go and the name's new file taken.
std::optional<FileDescriptor> LockBeside(const std::string& lockPath, const std::string& shown) {
    for (;;) {
        FileDescriptor file(::open(lockPath.c_str(),
                                   O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
        if (file.Get() < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            return std::nullopt;
        if (file.Get() < 0) throw CreateError(shown);
        Lock(file, shown);
        struct stat held {};
        struct stat named {};
        if (::fstat(file.Get(), &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 &&
            SameFile(held, named)) {
            return file;
        }
    }
}

// ".<name>.lock", the name cut where the whole would be too long for a file name: names that
// long and alike then share their lock.
std::string LockName(const std::string& name) {
    constexpr std::string_view kSuffix = ".lock";
    std::string lockName(1, '.');
    lockName.append(name, 0, NAME_MAX - 1 - kSuffix.size());
    return lockName.append(kSuffix);
}

}  // namespace

FileError BusyError(const std::string& path) {
    return FileError("ファイル「" + path + "」には別の記録が書き込み中です");
}

DataFileClaim::DataFileClaim(const std::string& path) {
    const std::string name = SavedName(path);
    std::optional<FileDescriptor> existing = OpenExisting(name, path);
    const std::string lockPath = FolderOf(name) + "/" + LockName(NameOf(name));
    std::optional<FileDescriptor> lockFile = LockBeside(lockPath, path);
    // Without the one and the other, a save could not make the file.
    if (!existing && !lockFile) throw CreateError(path);
    if (lockFile) {
        lockPath_ = lockPath;
        lockFile_ = std::move(*lockFile);
    }
    if (existing) file_ = std::move(*existing);
}

DataFileClaim::~DataFileClaim() {
    if (!lockPath_.empty()) ::unlink(lockPath_.c_str());
}

}  // namespace core
