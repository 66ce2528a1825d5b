#pragma once
// The whole-file reads and writes of support/file_bytes.h for paths held as Qt strings.

#include <QString>

#include "support/file_bytes.h"

namespace testing_support {

inline std::string ReadBytes(const QString& path) {
    return ReadBytes(path.toStdString());
}

inline void WriteBytes(const QString& path, std::string_view bytes) {
    WriteBytes(path.toStdString(), bytes);
}

}  // namespace testing_support
