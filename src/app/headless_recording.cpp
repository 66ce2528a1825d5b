#include "app/headless_recording.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "app/error_report.h"
#include "app/recorder.h"
#include "app/set_rs.h"
#include "core/error.h"
#include "serial/meter_link.h"

namespace app {
namespace {

// Without a window nobody could mend the settings while it records, so the record does not start.
QString StartTroubleText(const QString& port, const QString& step, bool deviceOpened) {
    const QString text = deviceOpened ? QStringLiteral("ポート「%1」の設定ができません (%2)")
                                      : QStringLiteral("ポート「%1」を開けません (%2)");
    return text.arg(port, step);
}

void TypeInto(QLineEdit* field, const std::optional<QString>& text) {
    if (text) field->setText(*text);
}

void TypeInto(QComboBox* field, const std::optional<QString>& text) {
    if (text) field->setCurrentText(*text);
}

}  // namespace

HeadlessRecording::HeadlessRecording(TForm1& form1, TForm2& form2, HeadlessSettings settings,
                                     StatusOutput& status)
    : form1_(form1), form2_(form2), settings_(std::move(settings)), status_(status) {
    ErrorReport::Instance().SetPresenter([this](const QString& text) { status_.Line(text); });
    saveTimer_.setInterval(kSaveIntervalMs);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { Save(); });
    progressTimer_.setInterval(kProgressIntervalMs);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { status_.Progress(ProgressText()); });
}

HeadlessRecording::~HeadlessRecording() {
    ErrorReport::Instance().SetPresenter(nullptr);
}

void HeadlessRecording::ApplySettings() {
    form2_.PortName->setText(settings_.port);
    TypeInto(form2_.BaudRate, settings_.baudRate);
    TypeInto(form2_.ByteSize, settings_.byteSize);
    TypeInto(form2_.Parity, settings_.parity);
    TypeInto(form2_.StopBits, settings_.stopBits);
    TypeInto(form2_.Send_Mess, settings_.query);
    TypeInto(form2_.LastCh, settings_.terminator);
    TypeInto(form1_.Range, settings_.range);
    if (settings_.spanRow) {
        const QString name = form1_.TimeScale->objectName() + QString::number(*settings_.spanRow);
        form1_.TimeScale->findChild<QRadioButton*>(name)->click();
    }
    if (settings_.overwrite && form1_.OverWrite->isChecked() != *settings_.overwrite)
        form1_.OverWrite->click();
    if (settings_.notes) form1_.Memo1->setPlainText(*settings_.notes);
}

std::optional<QString> HeadlessRecording::PortTrouble() {
    form2_.OpenComm();
    const serial::MeterLink& link = form2_.Link();
    std::optional<QString> trouble;
    if (!link.OpenFault().isEmpty())
        trouble = StartTroubleText(settings_.port, link.OpenFault(),
                                   link.Port().State() == serial::HandleState::Open);
    form2_.CloseComm();
    return trouble;
}

// One tick first, as in the window before any press: it shows the time of day the record's
// header takes.
void HeadlessRecording::Start() {
    form1_.Timer1Timer();
    form1_.StartRecordClick();
    lastSampleTicks_ = form1_.PastTicks;
    // After the window's own tick, which is connected first.
    connect(form1_.Timer1, &QTimer::timeout, this, &HeadlessRecording::AfterTick);
    saveTimer_.start();
    progressTimer_.start();
}

// A sample moves the elapsed ticks on; the span's end leaves the recorder idle.
void HeadlessRecording::AfterTick() {
    if (form1_.PastTicks != lastSampleTicks_) {
        ++samples_;
        lastSampleTicks_ = form1_.PastTicks;
    }
    if (form1_.Mesure != "1") QCoreApplication::exit(0);
}

int HeadlessRecording::Finish() {
    saveTimer_.stop();
    progressTimer_.stop();
    if (form1_.Mesure == "1") RunGuarded([this] { form1_.StartRecordClick(); });
    status_.Progress(ProgressText());
    return Save() ? 0 : 1;
}

// A failed save is told once until a save works again; the crash journal keeps the record
// meanwhile.
bool HeadlessRecording::Save() {
    try {
        form1_.DataStock.SaveToFile(settings_.out.toStdString());
        saveFailing_ = false;
        return true;
    } catch (const core::Error& e) {
        if (!saveFailing_) status_.Line(ReportText(QString::fromUtf8(e.what())));
        saveFailing_ = true;
        return false;
    }
}

QString HeadlessRecording::ProgressText() const {
    return QStringLiteral("経過 %1  サンプル %2  読み値 %3")
        .arg(QString::fromStdString(form1_.FormatElapsed()))
        .arg(samples_)
        .arg(QString::fromStdString(form1_.VoltageValue).trimmed());
}

}  // namespace app
