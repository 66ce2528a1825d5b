#pragma once
// The data file a record without a window saves to, claimed at its start for the whole run:
// the saves must be able to write it, and no other run may save to it meanwhile, since each
// save replaces the whole file and a second run's record would take the first one's place.
//
// The claim is an exclusive flock on a lock file beside the file the saves write (the end of
// any symbolic links), named ".<name>.lock" (the name cut short where the whole would be too
// long) and removed again when the claim ends, and on that file itself when it exists, which
// also meets a second name given by a hard link. Where the folder takes no new files there is
// no lock file; the saves then write the file in place, and its own flock is the claim.

#include <string>

#include "core/error.h"
#include "core/file_descriptor.h"

namespace core {

FileError BusyError(const std::string& path);  // "ファイル「<path>」には別の記録が書き込み中です"

class DataFileClaim {
public:
    // Raises CreateError(path) when a save could not write the file (see WriteDataFile), and
    // BusyError(path) when another claim holds it.
    explicit DataFileClaim(const std::string& path);
    ~DataFileClaim();
    DataFileClaim(const DataFileClaim&) = delete;
    DataFileClaim& operator=(const DataFileClaim&) = delete;

private:
    std::string lockPath_;  // empty without a lock file
    FileDescriptor lockFile_;
    FileDescriptor file_;  // the file itself, when it exists
};

}  // namespace core
