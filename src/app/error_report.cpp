#include "app/error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <exception>
#include <memory>

namespace app {

namespace {

QMessageBox* MakeBox(const QString& text, QWidget* owner) {
    return new QMessageBox(QMessageBox::Critical, QStringLiteral("record"), text, QMessageBox::Ok,
                           owner);
}

}  // namespace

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
    // Queued, so the failing handler (a timer tick, say) has returned before the report
    // appears.
    QTimer::singleShot(0, this, [this, text] {
        pending_ = false;
        Open(text);
    });
}

// The box is the owner's child, so it stays above it, and modeless, so the owner still
// takes input; it is open until it is gone.
void ErrorReport::Open(const QString& text) {
    if (presenter_) {
        open_ = true;
        presenter_(text);
        open_ = false;
        return;
    }
    auto* box = MakeBox(text, Owner());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    connect(box, &QObject::destroyed, this, [this] { open_ = false; });
    open_ = true;
    box->show();
}

void ErrorReport::ShowNow(const QString& message) {
    const QString text = ReportText(message);
    if (presenter_) {
        presenter_(text);
        return;
    }
    std::unique_ptr<QMessageBox> box(MakeBox(text, Owner()));
    box->exec();
}

QWidget* ErrorReport::Owner() const {
    return owner_ ? owner_.data() : QApplication::activeWindow();
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ErrorReport::Instance().Show(QString::fromUtf8(e.what()));
    }
}

}  // namespace app
