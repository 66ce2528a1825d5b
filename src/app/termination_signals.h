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

    // Whether a signal has ended the message loop. One that came while a dialog waited before
    // the main message loop ran ended only the dialog's loop, so the main one must not start.
    bool Ended() const { return ended_; }

private:
    void EndMessageLoop();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    bool ended_ = false;
    struct sigaction previous_[3] = {};
};

}  // namespace app
