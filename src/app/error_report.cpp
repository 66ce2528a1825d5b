#include "app/error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <exception>
#include <memory>
#include <utility>

namespace app {

namespace {

QMessageBox* MakeBox(const QString& text, QWidget* owner) {
    return new QMessageBox(QMessageBox::Critical, QStringLiteral("record"), text, QMessageBox::Ok,
                           owner);
}

QString BoxText(const QStringList& messages) {
    return messages.join(QLatin1Char('\n'));
}

}  // namespace

QString ReportText(const QString& message) {
    const QByteArray bytes = message.toUtf8();
    if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) > '.') return message + ".";
    return message;
}

void ErrorReport::Show(const QString& message) {
    const QString text = ReportText(message);
    if (messages_.contains(text)) return;
    messages_.append(text);
    if (box_) {
        box_->setText(BoxText(messages_));
        return;
    }
    if (opening_) return;
    opening_ = true;
    // Queued, so the failing handler (a timer tick, say) has returned before the report
    // appears.
    QTimer::singleShot(0, this, [this] { Open(); });
}

// The box is the owner's child, so it stays above it, and modeless, so the owner still
// takes input; it is open until it is answered or gone with its owner.
void ErrorReport::Open() {
    if (presenter_) {
        Present();
        return;
    }
    opening_ = false;
    if (messages_.isEmpty()) return;
    auto* box = MakeBox(BoxText(messages_), Owner());
    box->setWindowModality(Qt::NonModal);
    connect(box, &QMessageBox::finished, this, [this, box] {
        Closed(box);
        box->deleteLater();
    });
    connect(box, &QObject::destroyed, this, [this, box] { Closed(box); });
    box_ = box;
    box->show();
}

// Messages arriving while the presenter runs wait for it, and are given to it in turn.
void ErrorReport::Present() {
    const Presenter presenter = presenter_;
    for (qsizetype given = 0; given < messages_.size(); ++given)
        presenter(QString(messages_[given]));
    messages_.clear();
    opening_ = false;
}

void ErrorReport::Closed(const QMessageBox* box) {
    if (box != box_) return;
    box_ = nullptr;
    messages_.clear();
}

ErrorReport::~ErrorReport() {
    delete std::exchange(box_, nullptr);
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

void RunGuarded(ErrorReport& report, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        report.Show(QString::fromUtf8(e.what()));
    }
}

}  // namespace app
