#pragma once
// An open file descriptor, closed when it goes out of scope.

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace core {

// Opening with these never waits on a FIFO or a terminal, and a terminal never becomes ours.
inline constexpr int kOpenWithoutWaiting = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }

    int Get() const { return fd_; }
    // Closes now, so that a failing close can be told apart; true when it succeeded.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_ = -1;
};

}  // namespace core
