#include "app/error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <exception>

namespace app {

QString ReportText(const QString& message) {
    const QByteArray bytes = message.toUtf8();
    if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) > '.') return message + ".";
    return message;
}

ErrorReport& ErrorReport::Instance() {
    static ErrorReport report;
    return report;
}

void ErrorReport::Show(const QString& message) {
    if (IsOpen()) return;
    pending_ = true;
    const QString text = ReportText(message);
    // Queued, so the failing handler (a timer tick, say) has returned before the box runs
    // its own event loop.
    QTimer::singleShot(0, this, [this, text] {
        pending_ = false;
        open_ = true;
        Present(text);
        open_ = false;
    });
}

void ErrorReport::Present(const QString& text) {
    if (presenter_) {
        presenter_(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("record"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ErrorReport::Instance().Show(QString::fromUtf8(e.what()));
    }
}

}  // namespace app
