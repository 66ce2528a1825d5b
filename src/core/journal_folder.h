#pragma once
// The folder of crash journals and the journals left in it by programs that have ended.
//
// A running program holds an exclusive flock on its own journal, so a journal that can be
// locked is one whose program is gone. A journal is named "journal-<tag>.dat"; one the user
// chose not to restore is set aside as "discarded-<time>-<tag>.dat" and never looked at again.

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/file_descriptor.h"

namespace core {

// $XDG_STATE_HOME/record, or ~/.local/state/record when XDG_STATE_HOME is unset or relative.
// The home is HOME, or the user database's when HOME is unset, empty, relative or the root.
// Never on the filesystem's root: a user whose only home is the root has an empty folder
// name, where a journal cannot be written and says so.
std::string JournalFolder();

// Whether a file name in the folder is that of a journal.
bool IsJournalName(const std::string& name);

// Makes the folder and its parents (mode 0700) where missing; false when it cannot.
bool MakeJournalFolder(const std::string& folder);

// What a left journal gives back: the text to restore and, for a journal cut short, where its
// first zero byte stands in the file.
struct JournalText {
    std::string text;
    std::optional<std::size_t> zeroAt;
};

// A journal whose program is gone, held locked while this program looks at it, so that no
// other program starting at the same time takes it as well.
class LeftJournal {
public:
    // The left journals in folder, newest first. A folder that cannot be read has none.
    static std::vector<LeftJournal> FindIn(const std::string& folder);

    const std::string& Path() const { return path_; }
    // When it was last written, and its size in bytes.
    std::time_t ModifiedTime() const;
    std::size_t Size() const;

    // The text to restore: the file byte for byte when it is whole; by the rules of a data
    // file (line breaks normalised, cut at the first zero byte) when a zero byte shows that a
    // write was cut short. Raises FileError "ﾌｧｲﾙ <path> は開けません" when it cannot be read.
    JournalText Read() const;

    // Renames it to a time-stamped name in the same folder and gives that name's path; nothing
    // when the rename fails.
    std::optional<std::string> SetAside() const;

    // The open, locked file, handed over to the journal that takes it on.
    FileDescriptor TakeFile() { return std::move(file_); }

private:
    LeftJournal(std::string folder, std::string name, FileDescriptor file)
        : folder_(std::move(folder)),
          path_(folder_ + "/" + name),
          name_(std::move(name)),
          file_(std::move(file)) {}

    std::string folder_;
    std::string path_;
    std::string name_;
    FileDescriptor file_;
};

}  // namespace core
