#pragma once
// The data file on disk: how a save writes it and how a load opens it, with the messages the
// error report shows for each failure.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/error.h"
#include "core/file_descriptor.h"

namespace core {

FileError CreateError(const std::string& path);  // "ﾌｧｲﾙ <path> を作成できません"
FileError WriteError();                          // "ｽﾄﾘｰﾑへの書き込みｴﾗｰ"
FileError OpenError(const std::string& path);    // "ﾌｧｲﾙ <path> は開けません"

// The report of a load that stopped at a zero byte after reading `bytes` bytes of the file.
std::string CutLoadMessage(const std::string& path, std::size_t bytes);

// Where the bytes of a file being written go, piece by piece, in order.
using DataFilePut = std::function<void(std::string_view)>;
// Gives the whole content of a file to put, piece by piece; the same bytes at every call.
using DataFileBytes = std::function<void(const DataFilePut& put)>;

// Writes the bytes as the whole content of the file named path, where this user may write that
// file. A symbolic link is followed and the file it names written; the link stays. The text
// normally goes to a new file beside the target, renamed over it once complete and synced, so
// that a failed save leaves the earlier file as it was. The earlier file is written in place
// instead where a rename cannot keep it as it is: its folder refuses new files, it has other
// hard links, or it belongs to another owner or group. In place, the permission, the file size
// limit and the disk space are made sure of before the first byte changes. An existing target
// keeps its permission bits; a new one gets 0666 & ~umask.
// Raises CreateError when the file may not be written or is not a regular file, and
// WriteError when writing fails. Each piece is written as it comes, so the whole content is
// never held in memory; in place, the bytes are asked for twice, to be counted and then
// written. What the bytes raise goes through, before the first byte of the earlier file
// changes, and no temporary file is left.
void WriteDataFile(const std::string& path, const DataFileBytes& bytes);
void WriteDataFile(const std::string& path, std::string_view bytes);

// Opens the file for reading, never waiting: a FIFO, a device, a socket or a directory is
// refused with OpenError before it is opened, as is a file that cannot be opened.
FileDescriptor OpenDataFile(const std::string& path);

// The size of the open file, as it stands now. Raises OpenError(path) when it cannot be told.
std::size_t DataFileSize(const FileDescriptor& file, const std::string& path);

// Gives the file's bytes from its start to consume, chunk by chunk, up to its first zero byte,
// and the offset of that byte when there is one. Raises OpenError(path) when a read fails or
// the file changes while it is read: its size or its modification time differs after the
// reading from before it.
std::optional<std::size_t> ReadUpToZero(const FileDescriptor& file, const std::string& path,
                                        const std::function<void(std::string_view)>& consume);

}  // namespace core
