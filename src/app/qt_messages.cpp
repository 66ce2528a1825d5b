#include "app/qt_messages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace app {
namespace {

QtMessageHandler previous = nullptr;

void LeaveOut(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) previous(type, context, message);
}

constexpr char kNoDisplay[] =
    "recorder: ウィンドウを開く画面がありません (DISPLAY が設定されていないか、その画面に"
    "接続できません)。\n"
    "画面のない所では、xvfb-run -a recorder で仮の画面を使うか、recorder --headless で"
    "ウィンドウなしで記録してください (recorder --help)。\n";

// The application object is half made when Qt gives up: nothing more may run in the process.
void ExitWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg &&
        message.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        std::fputs(kNoDisplay, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    previous(type, context, message);
}

}  // namespace

void LeaveOutQtMessages() {
    previous = qInstallMessageHandler(LeaveOut);
}

void TellWhenNoDisplay() {
    previous = qInstallMessageHandler(ExitWithoutDisplay);
}

}  // namespace app
