#pragma once
// The application object: an error that escapes an event handler reaches the error report
// instead of ending the program.

#include <QApplication>

namespace app {

class RecorderApplication : public QApplication {
public:
    RecorderApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace app
