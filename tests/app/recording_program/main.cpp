// The program as its entry builds it, recording from the meter on the port named by the first
// argument as soon as it starts, for tests that end it from outside. A second argument names a
// data file, loaded through the load button before the record starts. It prints "recording"
// once the record has started, then every sample line as the tick logs it.

#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

#include "app/beeper.h"
#include "app/program.h"
#include "app/recorder_application.h"
#include "session/clock.h"
#include "support/scripted_dialogs.h"

namespace {

void LoadThroughTheWindow(testing_support::ScriptedDialogs& dialogs, TForm1& form1,
                          const QString& path) {
    dialogs.exec = [path](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(path);
        return true;
    };
    form1.ReadDataClick();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    app::ErrorReport report;
    app::RecorderApplication application(argc, argv, report);
    app::SystemClock clock;
    app::SystemBeeper beeper;
    // The load's file dialog is answered here; every other question is asked on screen.
    testing_support::ScriptedDialogs dialogs;
    app::Program program(report, clock, beeper, dialogs);
    TForm1& form1 = program.windows.form1;
    program.windows.Form2().PortName->setText(QString::fromLocal8Bit(argv[1]));
    program.windows.Form2().ByteSize->setText(QStringLiteral("8"));
    program.Start();
    if (argc == 3) LoadThroughTheWindow(dialogs, form1, QString::fromLocal8Bit(argv[2]));
    form1.StartRecordClick();
    std::printf("recording\n");
    std::fflush(stdout);
    int printed = form1.Session().DataStock.Count();
    QObject::connect(form1.Timer1, &QTimer::timeout, &form1, [&] {
        for (; printed < form1.Session().DataStock.Count(); ++printed)
            std::printf("%s\n", form1.Session().DataStock.Strings(printed).c_str());
        std::fflush(stdout);
    });
    return application.exec();
}
