#pragma once
// The crash journal's file as its writer keeps it: the record log's whole text, under a
// journal name while the log holds unsaved entries and with no name otherwise (so that the text
// is at hand when entries become unsaved again). A loaded text, which its data file holds, has
// no file at all until it becomes unsaved. The file is created in the folder on the first
// change and held under an exclusive flock for as long as it is open. Used from one thread.
// Every failure raises FileError.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/file_descriptor.h"

namespace core {

class JournalFile {
public:
    explicit JournalFile(std::string folder) : folder_(std::move(folder)) {}

    // Takes on a left journal, already locked, as this file under its name; its text is then
    // given by Replace.
    void Adopt(FileDescriptor file, std::string path);

    void Append(std::string_view bytes);
    void Truncate(std::size_t size);
    // A new file with the text takes the old one's place at once, by a rename.
    void Replace(std::string_view text);

    // Gives the text a journal name, or takes the name away.
    void Name();
    void Unname();

    // Lets the text go, name and file: the log holds a loaded text.
    void Drop();
    // A new file with the text takes the journal name, or the named file's place, once the
    // text is written and synced.
    void NameWith(std::string_view text);

    // Makes what was written since the last sync durable.
    void Sync();

    // The journal's path while it has a name, otherwise empty.
    const std::string& Path() const { return path_; }

private:
    struct NewFile {
        FileDescriptor file;
        std::string path;  // a hidden name, never taken for a journal
    };
    NewFile Create() const;
    NewFile CreateFilled(const std::function<void(int fd)>& fill, bool durable) const;
    void Open();
    void Publish(NewFile made);
    void WriteAt(int fd, std::string_view bytes, std::size_t offset) const;
    void CopyTo(int fd) const;
    FileError Failure(const std::string& path) const;

    std::string folder_;
    FileDescriptor file_;
    std::string path_;
    std::size_t size_ = 0;
    bool unsynced_ = false;
};

}  // namespace core
