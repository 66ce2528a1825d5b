#include "app/recorder_application.h"

#include <exception>

#include "app/banded_frame_style.h"
#include "app/error_report.h"

namespace app {

RecorderApplication::RecorderApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("record"));
    setStyle(new BandedFrameStyle(style()));
}

bool RecorderApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ErrorReport::Instance().Show(QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace app
