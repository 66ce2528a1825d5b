// Makes the README's picture: the main window with a replayed record, grabbed to a PNG; on
// request also the settings window and the save dialog, in the program's own Japanese.
//   window-screenshot OUTPUT.png [SETTINGS.png [SAVE_DIALOG.png]]

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <functional>

#include "app/beeper.h"
#include "app/dialogs.h"
#include "app/program_windows.h"
#include "app/recorder_application.h"
#include "core/record_format.h"
#include "core/text_conversion.h"
#include "session/clock.h"

namespace {

// The program's dialogs, but for the modal ones, which the function in force runs in the user's
// place.
class ScriptedDialogs : public app::SystemDialogs {
public:
    bool Exec(QDialog& dialog) override { return run(dialog); }
    std::function<bool(QDialog&)> run;
};

// One record of a slowly rising and ringing reading, as the recorder saves it.
std::string SampleRecord() {
    std::string text =
        core::RecordHeader({"X axsis:10^-3 sec.\r\nSample&Condition\r\n", "3600", "14:05:09", "10"},
                           true) +
        "\r\n";
    for (int ms = 0; ms <= 3'000'000; ms += 6000) {
        const double t = ms / 1000.0;
        const double mv = 6.0 * (1.0 - std::exp(-t / 600.0)) + 0.8 * std::sin(t / 90.0);
        char reading[16];
        std::snprintf(reading, sizeof reading, " %06.3f", mv);
        text.append(core::SampleLine(core::IntToStr(ms), reading)).append("\r\n");
    }
    return text.append(core::kStopMark).append("\r\n");
}

// Grabs the save dialog as the save button shows it, then cancels it.
bool GrabSaveDialog(ScriptedDialogs& dialogs, TForm1& form1, const QString& output) {
    bool saved = false;
    dialogs.run = [&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        saved = dialog.grab().save(output);
        dialog.hide();
        return false;
    };
    form1.SaveDataClick();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    app::ErrorReport report;
    app::RecorderApplication application(argc, argv, report);
    if (argc < 2) return 2;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("record.dat"));
    std::ofstream(path.toStdString(), std::ios::binary) << SampleRecord();

    app::SystemClock clock;
    app::SystemBeeper beeper;
    ScriptedDialogs dialogs;
    app::ProgramWindows windows(report, clock, beeper, dialogs);
    TForm1& form1 = windows.form1;
    dialogs.run = [&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(path);
        return true;
    };
    form1.show();
    form1.ReadDataClick();
    form1.DrawClick();
    form1.Timer1Timer();
    QApplication::processEvents();
    if (argc > 2) {
        form1.SetRsClick();
        windows.Form2().grab().save(QString::fromLocal8Bit(argv[2]));
    }
    if (argc > 3 && !GrabSaveDialog(dialogs, form1, QString::fromLocal8Bit(argv[3]))) return 1;
    return form1.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
