// Types a name into a data file dialog of a fresh main window and presses Enter, as whichever
// user runs it, then prints what the user would learn: the error report's messages, "still
// open" with the list's filter when the dialog stayed open, or "ok" (with the log's size after
// a load). The permission cases run it as an unprivileged user, which the suite is not.
//   data_file_probe save|load FOLDER NAME

#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/beeper.h"
#include "app/error_report.h"
#include "app/program_windows.h"
#include "app/recorder.h"
#include "support/manual_clock.h"
#include "support/scripted_dialogs.h"

namespace {

class SilentBeeper : public app::Beeper {
public:
    void Beep() override {}
};

// Shows the dialog, types the name, presses Enter; a dialog that stays open is noted and
// cancelled.
bool TypeAndConfirm(QDialog& dialog, const QString& folder, const QString& name, QString& note) {
    auto& files = static_cast<QFileDialog&>(dialog);
    files.setDirectory(folder);
    files.open();
    auto* edit = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
    if (files.isVisible()) {
        const auto* model = files.findChild<QFileSystemModel*>();
        note = QStringLiteral("still open, filter ") + model->nameFilters().join(QLatin1Char(' '));
        files.reject();
    }
    return files.result() == QDialog::Accepted;
}

}  // namespace

int main(int argc, char** argv) {
    // A load or save that waits on a file ends here instead of hanging the test.
    ::alarm(5);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4 || (arguments[1] != "save" && arguments[1] != "load")) {
        std::fputs("usage: data_file_probe save|load FOLDER NAME\n", stderr);
        return 2;
    }
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

    testing_support::ManualClock clock{0};
    SilentBeeper beeper;
    testing_support::ScriptedDialogs dialogs;
    app::ErrorReport report;
    app::ProgramWindows windows(report, clock, beeper, dialogs);
    TForm1& form1 = windows.form1;
    form1.Timer1->stop();
    QStringList reports;
    report.SetPresenter([&](const QString& text) { reports.append(text); });
    QString note;
    dialogs.exec = [&](QDialog& dialog) {
        return TypeAndConfirm(dialog, arguments[2], arguments[3], note);
    };
    const bool save = arguments[1] == "save";
    if (save) form1.Session().DataStock.Add("new");
    app::RunGuarded(report, [&] { save ? form1.SaveDataClick() : form1.ReadDataClick(); });
    QApplication::processEvents();

    QString printed =
        !reports.isEmpty() ? reports.join(QLatin1Char('\n'))
        : !note.isEmpty()  ? note
        : save             ? QStringLiteral("ok")
               : QStringLiteral("ok, %1 bytes").arg(form1.Session().DataStock.Text().size());
    std::fputs(printed.toUtf8().constData(), stdout);
    return 0;
}
