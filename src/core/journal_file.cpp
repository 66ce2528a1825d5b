#include "core/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "core/error.h"
#include "core/journal_folder.h"
#include "core/system_reason.h"

namespace core {
namespace {

constexpr std::string_view kHiddenStem = "/.journal-";

// The folder's own entry is synced so that a new name survives a power cut too.
void SyncFolder(const std::string& folder) {
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) (void)::fsync(dir.Get());
}

}  // namespace

void JournalFile::Adopt(FileDescriptor file, std::string path) {
    file_ = std::move(file);
    path_ = std::move(path);
    struct stat info {};
    size_ = ::fstat(file_.Get(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

void JournalFile::Append(std::string_view bytes) {
    Open();
    WriteAt(file_.Get(), bytes, size_);
    size_ += bytes.size();
    unsynced_ = true;
}

void JournalFile::Truncate(std::size_t size) {
    // An empty log emptied again (the window's creation) needs no file yet.
    if (file_.Get() < 0 && size == 0) return;
    Open();
    if (::ftruncate(file_.Get(), static_cast<off_t>(size)) != 0) throw Failure(path_);
    size_ = size;
    unsynced_ = true;
}

void JournalFile::Replace(std::string_view text) {
    if (!path_.empty()) return NameWith(text);
    NewFile made = CreateFilled([&](int fd) { WriteAt(fd, text, 0); }, false);
    ::unlink(made.path.c_str());
    file_ = std::move(made.file);
    unsynced_ = true;
    size_ = text.size();
}

void JournalFile::Name() {
    if (!path_.empty()) return;
    Open();
    Publish(CreateFilled([this](int fd) { CopyTo(fd); }, true));
    unsynced_ = false;
}

void JournalFile::Unname() {
    if (path_.empty()) return;
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) throw Failure(path_);
    path_.clear();
}

void JournalFile::NameWith(std::string_view text) {
    Publish(CreateFilled([&](int fd) { WriteAt(fd, text, 0); }, true));
    size_ = text.size();
    unsynced_ = false;
}

void JournalFile::Drop() {
    Unname();
    file_ = FileDescriptor();
    size_ = 0;
    unsynced_ = false;
}

// A file with no name is not a journal yet: Name syncs the copy it makes.
void JournalFile::Sync() {
    if (!unsynced_ || path_.empty()) return;
    if (::fdatasync(file_.Get()) != 0) throw Failure(path_);
    unsynced_ = false;
}

// A new, empty, locked file under a hidden name in the folder.
JournalFile::NewFile JournalFile::Create() const {
    if (!MakeJournalFolder(folder_)) throw Failure(folder_);
    std::string path = folder_ + std::string(kHiddenStem) + "XXXXXX";
    FileDescriptor file(::mkostemp(path.data(), O_CLOEXEC));
    if (file.Get() < 0) throw Failure(folder_);
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        const FileError failure = Failure(path);
        ::unlink(path.c_str());
        throw failure;
    }
    return {std::move(file), std::move(path)};
}

// A new file that fill gives its text, synced when durable; one that fails on the way is
// removed again, since no one would ever take a hidden name away.
JournalFile::NewFile JournalFile::CreateFilled(const std::function<void(int fd)>& fill,
                                               bool durable) const {
    NewFile made = Create();
    try {
        fill(made.file.Get());
        if (durable && ::fdatasync(made.file.Get()) != 0) throw Failure(made.path);
    } catch (...) {
        ::unlink(made.path.c_str());
        throw;
    }
    return made;
}

// The first change finds no file yet: the log was empty and saved until now.
void JournalFile::Open() {
    if (file_.Get() >= 0) return;
    NewFile made = Create();
    ::unlink(made.path.c_str());
    file_ = std::move(made.file);
    size_ = 0;
}

// The new file takes the journal's name: it replaces the current one by a rename, or gets a
// name of its own, "journal-" and the tag of its hidden name, which it never shares with a
// journal already there.
void JournalFile::Publish(NewFile made) {
    if (path_.empty()) {
        const std::string tag = made.path.substr(folder_.size() + kHiddenStem.size());
        std::string path = folder_ + "/journal-" + tag + ".dat";
        if (::link(made.path.c_str(), path.c_str()) != 0) {
            const FileError failure = Failure(path);
            ::unlink(made.path.c_str());
            throw failure;
        }
        path_ = std::move(path);
        ::unlink(made.path.c_str());
    } else if (::rename(made.path.c_str(), path_.c_str()) != 0) {
        const FileError failure = Failure(path_);
        ::unlink(made.path.c_str());
        throw failure;
    }
    SyncFolder(folder_);
    file_ = std::move(made.file);
}

void JournalFile::WriteAt(int fd, std::string_view bytes, std::size_t offset) const {
    while (!bytes.empty()) {
        const ssize_t written =
            ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) throw Failure(path_.empty() ? folder_ : path_);
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::size_t>(written);
    }
}

void JournalFile::CopyTo(int fd) const {
    std::vector<char> chunk(1 << 20);
    for (std::size_t offset = 0; offset < size_;) {
        const ssize_t got =
            ::pread(file_.Get(), chunk.data(), chunk.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw Failure(folder_);
        WriteAt(fd, std::string_view(chunk.data(), static_cast<std::size_t>(got)), offset);
        offset += static_cast<std::size_t>(got);
    }
}

FileError JournalFile::Failure(const std::string& path) const {
    const int error = errno;
    return FileError("記録の控え " + path + " に書き込めません。記録は続きます (" +
                     SystemReason(error) + ")");
}

}  // namespace core
