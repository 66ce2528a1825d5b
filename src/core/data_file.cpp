// The data file's writing side: a save through a temporary file renamed over the target, or
// in place where a rename cannot keep the earlier file as it is.

#include "core/data_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/file_names.h"

namespace core {
namespace {

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) throw WriteError();
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The file a save writes: the end of any symbolic links, and what it is when it exists.
struct SaveTarget {
    std::string path;
    std::optional<struct stat> existing;
};

SaveTarget ResolveTarget(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) return {path, std::nullopt};
    struct stat info {};
    if (::stat(resolved.get(), &info) != 0 || !S_ISREG(info.st_mode)) throw CreateError(path);
    return {resolved.get(), info};
}

// A rename gives the folder a new file of this user's; the earlier file keeps its links,
// owner and group only when it is written where it is.
bool RenameWouldChange(const struct stat& info) {
    return info.st_nlink > 1 || info.st_uid != ::geteuid() || info.st_gid != ::getegid();
}

// Opening for writing is the permission check: it changes nothing in the file.
FileDescriptor OpenForWriting(const SaveTarget& target, const std::string& shown_path) {
    FileDescriptor file(::open(target.path.c_str(), O_WRONLY | kOpenWithoutWaiting));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_ino != target.existing->st_ino || info.st_dev != target.existing->st_dev) {
        throw CreateError(shown_path);
    }
    return file;
}

// Raises before anything is written when the text could not be written whole: past the
// file size limit, or with no room on the disk for it.
void EnsureRoomFor(int fd, std::size_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur) {
        throw WriteError();
    }
    if (size == 0) return;
    // The blocks are taken beyond the end, so the file's content and size stay as they are.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        (errno == ENOSPC || errno == EDQUOT)) {
        throw WriteError();
    }
}

std::size_t CountOf(const DataFileBytes& bytes) {
    std::size_t count = 0;
    bytes([&](std::string_view piece) { count += piece.size(); });
    return count;
}

// Overwrites from the start, then cuts what is left of the earlier text. The bytes are
// counted first, so that the room for them is made sure of before the first byte changes.
void WriteInPlace(FileDescriptor file, const DataFileBytes& bytes) {
    EnsureRoomFor(file.Get(), CountOf(bytes));
    if (::lseek(file.Get(), 0, SEEK_SET) != 0) throw WriteError();
    std::size_t written = 0;
    bytes([&](std::string_view piece) {
        WriteAll(file.Get(), piece);
        written += piece.size();
    });
    if (::ftruncate(file.Get(), static_cast<off_t>(written)) != 0 || ::fsync(file.Get()) != 0 ||
        !file.Close()) {
        throw WriteError();
    }
}

// A new file in the target's folder, removed again unless it has been renamed over the
// target. Its name is short, so that a target name of the longest length still works.
class TempFile {
public:
    explicit TempFile(const std::string& target)
        : name_(FolderOf(target) + "/.record.XXXXXX"), file_(::mkostemp(name_.data(), O_CLOEXEC)) {
        if (!Created()) error_ = errno;
    }
    ~TempFile() {
        if (Created() && !renamed_) ::unlink(name_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Created() const { return file_.Get() >= 0; }
    // Why the file could not be made: an errno value.
    int Error() const { return error_; }

    void Write(std::string_view data) { WriteAll(file_.Get(), data); }

    void RenameOver(const std::string& target, mode_t mode, const std::string& shown_path) {
        // Best effort: file systems without Unix modes refuse it, and the save still counts.
        (void)::fchmod(file_.Get(), mode);
        if (::fsync(file_.Get()) != 0 || !file_.Close()) throw WriteError();
        if (::rename(name_.c_str(), target.c_str()) != 0) throw CreateError(shown_path);
        renamed_ = true;
    }

private:
    std::string name_;
    FileDescriptor file_;
    int error_ = 0;
    bool renamed_ = false;
};

// A name that is a symbolic link to nothing yet: the file it names is created through it.
bool IsDanglingLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// O_EXCL would refuse the link itself, so the new file is checked to be a regular one.
void CreateThroughLink(const std::string& path, const DataFileBytes& bytes) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | kOpenWithoutWaiting, 0666));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw CreateError(path);
    }
    WriteInPlace(std::move(file), bytes);
}

// A folder that refuses new files; other failures to make the temporary file are not met by
// writing in place.
bool FolderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM;
}

}  // namespace

FileError CreateError(const std::string& path) {
    return FileError("ﾌｧｲﾙ " + path + " を作成できません");
}
FileError WriteError() {
    return FileError("ｽﾄﾘｰﾑへの書き込みｴﾗｰ");
}

void WriteDataFile(const std::string& path, const DataFileBytes& bytes) {
    const SaveTarget target = ResolveTarget(path);
    if (!target.existing && IsDanglingLink(path)) return CreateThroughLink(path, bytes);
    std::optional<FileDescriptor> earlier;
    if (target.existing) {
        earlier = OpenForWriting(target, path);
        if (RenameWouldChange(*target.existing)) return WriteInPlace(std::move(*earlier), bytes);
    }
    TempFile temp(target.path);
    if (!temp.Created()) {
        if (!earlier || !FolderRefusesNewFiles(temp.Error())) throw CreateError(path);
        return WriteInPlace(std::move(*earlier), bytes);
    }
    bytes([&](std::string_view piece) { temp.Write(piece); });
    const mode_t mode = target.existing ? target.existing->st_mode & 07777 : 0666 & ~CurrentUmask();
    temp.RenameOver(target.path, mode, path);
}

void WriteDataFile(const std::string& path, std::string_view bytes) {
    WriteDataFile(path, [bytes](const DataFilePut& put) { put(bytes); });
}

}  // namespace core
