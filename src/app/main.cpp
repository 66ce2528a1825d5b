// The program entry: the windows, then the message loop.

#include <exception>

#include "app/error_report.h"
#include "app/program.h"
#include "app/recorder_application.h"

int main(int argc, char** argv) {
    app::RecorderApplication application(argc, argv);
    try {
        app::Program program;
        program.Start();
        application.exec();
    } catch (const std::exception& e) {
        app::ErrorReport::Instance().ShowNow(QString::fromUtf8(e.what()));
    }
    return 0;
}
