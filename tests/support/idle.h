#pragma once
// Runs the event loop until it has nothing left to do at once: every event posted so far, and
// whatever those post in turn, has been delivered. A test shows with it that something does
// not happen (a second report, a close) without giving it a fixed time to happen in.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

#include "support/patience.h"

namespace testing_support {

namespace idle_detail {

// Counts the events the application delivers, to any of its objects.
class EventCount : public QObject {
public:
    EventCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent*) override { return ++delivered, false; }
    int delivered = 0;
};

}  // namespace idle_detail

// Rounds of the loop, each ended by a marker posted at its start, until one delivers the marker
// alone; false when work kept coming for kPatience. ExcludeSocketNotifiers leaves bytes that
// come in on a port in the kernel, where a test counts them.
inline bool RunUntilIdle(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents) {
    idle_detail::EventCount count;
    const QDeadlineTimer deadline(kPatience);
    while (!deadline.hasExpired()) {
        bool marked = false;
        count.delivered = 0;
        QMetaObject::invokeMethod(
            &count, [&marked] { marked = true; }, Qt::QueuedConnection);
        while (!marked && !deadline.hasExpired())
            QCoreApplication::processEvents(flags);
        if (marked && count.delivered == 1) return true;
    }
    return false;
}

}  // namespace testing_support
