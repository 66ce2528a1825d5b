#pragma once
// A file that lives in memory only, reachable by a path: fuzz inputs reach the record log's
// file loading without touching a disk.

#include <string>
#include <string_view>

namespace fuzz {

class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the whole contents with bytes.
    void Write(std::string_view bytes);

    // A path that opens the contents from the start.
    const std::string& Path() const { return path_; }

private:
    int fd_;
    std::string path_;
};

}  // namespace fuzz
