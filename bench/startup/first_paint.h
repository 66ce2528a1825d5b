#pragma once
// Ends the program's event loop once its window has been painted for the first time, the
// moment the user first sees it, and tells the program that started it at that moment: one
// byte on standard output. What the program does after that, its teardown, is not start-up.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>

namespace startup {

namespace detail {

// The first paint of the window asks the event loop to end; the loop ends once the whole
// window, children included, has been painted.
class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) QCoreApplication::exit(0);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace detail

// The window owns the watcher.
inline void ExitOnFirstPaint(QWidget& window) {
    new detail::FirstPaintExit(window);
}

// Runs the event loop up to the first paint, then says so.
inline int RunToFirstPaint(QCoreApplication& application) {
    const int status = application.exec();
    std::fputc('p', stdout);
    std::fflush(stdout);
    return status;
}

}  // namespace startup
