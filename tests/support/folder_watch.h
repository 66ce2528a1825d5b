#pragma once
// What is done in a folder from the moment the watch starts: each entry made, written to,
// renamed into it or removed, as inotify tells it (a write to a file already removed from the
// folder too). The events of a call that has returned are already there to be read.

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watching_(fd_ >= 0 &&
                    ::inotify_add_watch(fd_, folder.c_str(),
                                        IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE) >= 0) {}
    ~FolderWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool Watching() const { return watching_; }

    // The events since the last call, each as what happened and the entry's name, such as
    // "made .journal-Ab12Cd".
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                events.push_back(What(event->mask) + " " +
                                 (event->len > 0 ? event->name : std::string()));
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return events;
    }

    // Looks again each time something is done in the folder, until done() holds; false when it
    // still does not after patience.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd watched{fd_, POLLIN, 0};
            if (!watching_ || left.count() <= 0 ||
                ::poll(&watched, 1, static_cast<int>(left.count())) <= 0)
                return done();
            Events();
        }
        return true;
    }

private:
    static std::string What(std::uint32_t mask) {
        if (mask & IN_CREATE) return "made";
        if (mask & IN_MODIFY) return "written";
        if (mask & IN_MOVED_TO) return "renamed into";
        if (mask & IN_DELETE) return "removed";
        return "overflowed";
    }

    int fd_;
    bool watching_;
};

}  // namespace testing_support
