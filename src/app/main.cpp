// The program entry: the windows, then the message loop.

#include <exception>

#include "app/error_report.h"
#include "app/program_windows.h"
#include "app/recorder_application.h"

int main(int argc, char** argv) {
    app::RecorderApplication application(argc, argv);
    try {
        app::ProgramWindows windows;
        windows.form1.show();
        application.exec();
    } catch (const std::exception& e) {
        app::ErrorReport::Instance().ShowNow(QString::fromUtf8(e.what()));
    }
    return 0;
}
