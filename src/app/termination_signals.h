#pragma once
// SIGTERM, SIGINT and SIGHUP (a kill, a Ctrl-C in the terminal, a logout) end the message loop
// instead of the process, so that the program ends as it does when its window closes, without
// the closing question: whatever handler runs (a save, say) finishes first, and the crash
// journal is written out and kept. The handler only writes a byte to a pipe, which the message
// loop watches.

#include <QObject>
#include <csignal>

class QSocketNotifier;

namespace app {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    TerminationSignals();
    // Puts the earlier handlers back.
    ~TerminationSignals() override;

private:
    void EndMessageLoop();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3] = {};
};

}  // namespace app
