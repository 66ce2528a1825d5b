#pragma once
// The PATH of this process pointed at an empty folder while it lives, so that no program is
// found by its name; the PATH it had comes back after.

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testing_support {

class EmptyPath {
public:
    EmptyPath() : saved_(qgetenv("PATH")) { qputenv("PATH", folder_.path().toLocal8Bit()); }
    ~EmptyPath() { qputenv("PATH", saved_); }
    EmptyPath(const EmptyPath&) = delete;
    EmptyPath& operator=(const EmptyPath&) = delete;

private:
    QTemporaryDir folder_;
    QByteArray saved_;
};

}  // namespace testing_support
