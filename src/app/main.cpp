// The program entry: the main window, then the hidden settings dialog, then the message loop.

#include <QMessageBox>
#include <exception>

#include "app/error_report.h"
#include "app/placement.h"
#include "app/recorder.h"
#include "app/recorder_application.h"
#include "app/set_rs.h"

int main(int argc, char** argv) {
    app::RecorderApplication application(argc, argv);
    try {
        core::SystemTickClock clock;
        app::SystemBeeper beeper;
        TForm2 form2;
        TForm1 form1(form2, clock, beeper);
        // Closing the main window ends the program, whether the dialog is shown or not.
        form2.setAttribute(Qt::WA_QuitOnClose, false);
        app::CentreOnScreen(&form1);
        form1.show();
        application.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("record"),
                              app::ReportText(QString::fromUtf8(e.what())));
    }
    return 0;
}
