// The smallest Qt Widgets program that shows a window: one plain QWidget of the main window's
// size, ended at its first paint. The yardstick for the recorder's start-up.

#include <stdlib.h>

#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QWidget window;
    window.resize(632, 453);
    startup::ExitOnFirstPaint(window);
    window.show();
    return application.exec();
}
