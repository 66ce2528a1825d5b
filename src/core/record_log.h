#pragma once
// The record log: one text of bytes, divided into lines at every CR LF pair (a lone CR or LF is
// an ordinary character). The start offset of every line is kept in an index, so counting and
// reading lines never rescans the text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace core {

// Told of every change of a record log's text and of its unsaved flag, just after it happened,
// on the thread that made it.
class RecordLogObserver {
public:
    virtual void Appended(std::string_view bytes) = 0;   // bytes added at the end
    virtual void Shortened(std::size_t size) = 0;        // the text cut to its first size bytes
    virtual void Replaced(const std::string& text) = 0;  // the whole text replaced, unsaved
    // The whole text replaced by a load: the loaded file holds it, so it is not handed over.
    virtual void Loaded() = 0;
    // With the whole text as it now stands, for an observer that left a loaded text alone.
    virtual void ModifiedChanged(bool modified, const std::string& text) = 0;

protected:
    ~RecordLogObserver() = default;
};

class RecordLog {
public:
    static constexpr std::size_t kCapacity = 900'000'000;  // bytes
    static constexpr std::size_t kMaxLineRead = 4096;      // bytes given by Strings
    static constexpr std::string_view kCrLf = "\r\n";      // the line break

    // The capacity is kept at most 2^32 - 1 so that 32-bit offsets index every line.
    explicit RecordLog(std::size_t capacity = kCapacity);

    // Appends entry + CR LF when the text is empty or ends with CR LF, otherwise CR LF + entry.
    // Gives the number of the line the entry starts. An entry that would take the text past
    // the capacity raises FileError and changes nothing.
    int Add(std::string_view entry);

    // The pieces between CR LF pairs, not counting an empty last piece.
    int Count() const { return static_cast<int>(starts_.size()); }

    // The line without its CR LF, at most its first kMaxLineRead bytes; "" for a number that
    // is negative or at or past Count.
    std::string Strings(int index) const;

    // The first line equal to text when ASCII letters are compared ignoring case; -1 if none.
    // Lines are compared as Strings gives them.
    int IndexOf(std::string_view text) const;

    // Removes the line with the CR LF that ends it; the last line of a text without a final
    // CR LF loses only its characters. A number outside 0..Count-1 changes nothing.
    void Delete(int index);

    // Empties the text and gives its memory back.
    void Clear();

    const std::string& Text() const { return text_; }

    // Writes the whole text, byte for byte, to the file (see core::WriteDataFile): a failed save
    // leaves the earlier file as it was. Raises FileError "ﾌｧｲﾙ <path> を作成できません" when
    // this user may not write the file or it is not a regular file, and
    // "ｽﾄﾘｰﾑへの書き込みｴﾗｰ" when writing fails. A successful save clears the unsaved mark.
    void SaveToFile(const std::string& path);

    // Replaces the text with the file's bytes up to its first zero byte, every lone CR and lone
    // LF turned into CR LF. Gives where it stopped at a zero byte: that byte's offset in the
    // file, which is also the number of bytes taken from it; none when the file holds none.
    // Raises FileError "ﾌｧｲﾙ <path> は開けません" when the file cannot be opened or read, is
    // not a regular file (never waiting on a FIFO or a device), or changes while being read,
    // and the capacity message when the normalised text does not fit; the log is then
    // unchanged.
    std::optional<std::size_t> LoadFromFile(const std::string& path);

    // Takes the text of a log that has just loaded a file, as if this log had loaded it, and
    // leaves that log with this one's former text. Raises the capacity message, changing
    // nothing, when the text does not fit.
    void TakeLoaded(RecordLog& loaded);

    std::size_t Capacity() const { return capacity_; }

    // Replaces the text with these bytes as they stand, no line break changed: a text this log
    // held before. It counts as unsaved. Raises the capacity message when it does not fit; the
    // log is then unchanged.
    void Restore(std::string text);

    // Set by Add, Delete and Restore; cleared by Clear and by a successful load or save.
    bool Modified() const { return modified_; }
    void SetModified(bool modified);

    // At most one; nullptr for none.
    void SetObserver(RecordLogObserver* observer) { observer_ = observer; }

private:
    static FileError CapacityError();
    // The loaded text and its index in place of this log's, which they are left with.
    void TakeText(std::string& text, std::vector<std::uint32_t>& starts);
    std::string_view Line(int index) const;
    void IndexBreaksFrom(std::size_t offset);

    std::size_t capacity_;
    std::string text_;
    std::vector<std::uint32_t> starts_;  // offset of the first byte of every line
    bool modified_ = false;
    RecordLogObserver* observer_ = nullptr;
};

}  // namespace core
