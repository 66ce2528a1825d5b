// The program entry: the mode its arguments ask for; by default the windows, then the message
// loop.

#include <QStringList>
#include <csignal>
#include <cstdio>
#include <exception>

#include "app/beeper.h"
#include "app/command_line.h"
#include "app/command_modes.h"
#include "app/dialogs.h"
#include "app/error_report.h"
#include "app/program.h"
#include "app/qt_messages.h"
#include "app/recorder_application.h"
#include "session/clock.h"

namespace {

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int RunWindows(int& argc, char** argv) {
    app::TellWhenNoDisplay();
    app::ErrorReport report;
    app::RecorderApplication application(argc, argv, report);
    app::SystemClock clock;
    app::SystemBeeper beeper;
    app::SystemDialogs dialogs;
    try {
        app::Program program(report, clock, beeper, dialogs);
        program.Start();
        if (!program.termination.Ended()) application.exec();
        program.End();
    } catch (const std::exception& e) {
        report.ShowNow(QString::fromUtf8(e.what()));
    }
    return 0;
}

void Print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Past the file size limit (ulimit -f) a write then fails with EFBIG, which is reported as
    // any failed write, instead of ending the program and leaving a half-written file. A
    // reader that went away (a pipe into head, a closed terminal) is found by the write that
    // fails, and never ends a record.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    app::CommandLine command;
    try {
        command = app::ParseCommandLine(Arguments(argc, argv));
    } catch (const app::UsageError& e) {
        app::ReportUsageError(e);
        return app::kUsageStatus;
    }
    switch (command.mode) {
        case app::CommandLine::Mode::Help:
            Print(app::HelpText());
            return 0;
        case app::CommandLine::Mode::Version:
            Print(app::VersionText());
            return 0;
        case app::CommandLine::Mode::Headless:
            return app::RunHeadless(argc, argv, command.headless);
        case app::CommandLine::Mode::ToCsv:
            return app::RunCsvExport(command.csv);
        case app::CommandLine::Mode::StoreStatus:
            return app::RunStoreStatus(command.storeStatusUrl);
        case app::CommandLine::Mode::Window:
            break;
    }
    return RunWindows(argc, argv);
}
