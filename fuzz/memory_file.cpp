#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace fuzz {
namespace {

[[noreturn]] void ThrowLastError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

MemoryFile::MemoryFile() : fd_(::memfd_create("fuzz_input", MFD_CLOEXEC)) {
    if (fd_ < 0) ThrowLastError("memfd_create");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
    ::close(fd_);
}

void MemoryFile::Write(std::string_view bytes) {
    if (::ftruncate(fd_, 0) != 0) ThrowLastError("ftruncate");
    for (off_t offset = 0; !bytes.empty();) {
        const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) ThrowLastError("pwrite");
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
}

}  // namespace fuzz
