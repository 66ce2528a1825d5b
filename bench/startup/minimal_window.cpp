// The smallest Qt Widgets program that shows a window with text: Qt's own first program, a
// label saying hello, of the main window's size, ended at its first paint. The yardstick for
// the recorder's start-up. A window without any text would never load a font, which every
// window a user reads must do.

#include <stdlib.h>

#include <QApplication>
#include <QLabel>

#include "first_paint.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("こんにちは"));
    window.resize(632, 453);
    startup::ExitOnFirstPaint(window);
    window.show();
    return startup::RunToFirstPaint(application);
}
