#pragma once
// A program a test starts dies with the test: a test that aborts (a sanitizer's finding, a
// crash) must not leave a recorder or a meter running, holding the test runner's output open
// until the record's span ends.

#include <sys/prctl.h>

#include <QProcess>
#include <csignal>

namespace testing_support {

inline void DiesWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

}  // namespace testing_support
