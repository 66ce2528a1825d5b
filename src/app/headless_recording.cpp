#include "app/headless_recording.h"

#include <QCoreApplication>

#include "app/error_report.h"
#include "core/error.h"
#include "serial/meter_link.h"
#include "session/meter_choice.h"
#include "session/sigrok_command.h"

namespace app {
namespace {

// Without a window nobody could mend the settings while it records, so the record does not start.
QString StartTroubleText(const QString& port, const QString& step, bool deviceOpened) {
    const QString text = deviceOpened ? QStringLiteral("ポート「%1」の設定ができません (%2)")
                                      : QStringLiteral("ポート「%1」を開けません (%2)");
    return text.arg(port, step);
}

template <typename Setter>
void Give(PortSetup& line, Setter set, const std::optional<QString>& text) {
    if (text) (line.*set)(*text);
}

}  // namespace

QString NotesAsShown(QString notes) {
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : notes) {
        switch (c.unicode()) {
            case u'\r':
            case 0x2028:  // line separator
            case 0x2029:  // paragraph separator
            case 0xfdd0:  // the text document's frame marks
            case 0xfdd1:
                c = u'\n';
                break;
            case 0x00a0:  // no-break space
                c = u' ';
                break;
            default:
                break;
        }
    }
    return notes;
}

HeadlessRecording::HeadlessRecording(ErrorReport& report, PortSetup& line, Clock& clock,
                                     HeadlessSettings settings, StatusOutput& status)
    : report_(report),
      line_(line),
      settings_(std::move(settings)),
      status_(status),
      session_(line, clock, beeper_, *this, *this) {
    report_.SetPresenter([this](const QString& text) { status_.Line(text); });
    session_.Create();
    tickTimer_.setTimerType(Qt::PreciseTimer);
    tickTimer_.setInterval(500);
    connect(&tickTimer_, &QTimer::timeout, this, &HeadlessRecording::OnTick);
    saveTimer_.setInterval(kSaveIntervalMs);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { Save(); });
    progressTimer_.setInterval(kProgressIntervalMs);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { status_.Progress(ProgressText()); });
}

HeadlessRecording::~HeadlessRecording() {
    report_.SetPresenter(nullptr);
}

// A meter given fills in its settings first, for the settings given to take their place.
void HeadlessRecording::ApplySettings() {
    if (settings_.meter) ApplyProfileDefaults(line_, *settings_.meter);
    line_.SetPortName(settings_.port);
    if (settings_.lan) {
        line_.SetLan(true);
        line_.SetHost(settings_.lan->host);
        line_.SetTcpPort(settings_.lan->port);
    }
    Give(line_, &PortSetup::SetBaudRate, settings_.baudRate);
    Give(line_, &PortSetup::SetByteSize, settings_.byteSize);
    Give(line_, &PortSetup::SetParity, settings_.parity);
    Give(line_, &PortSetup::SetStopBits, settings_.stopBits);
    Give(line_, &PortSetup::SetQuery, settings_.query);
    Give(line_, &PortSetup::SetTerminator, settings_.terminator);
    if (!settings_.setupLines.isEmpty()) line_.SetSetupLines(settings_.setupLines);
    Give(line_, &PortSetup::SetSigrokDriver, settings_.sigrokDriver);
    if (settings_.range) range_ = settings_.range->toStdString();
    // A group reports a choice only when its selected row changes.
    if (settings_.spanRow && *settings_.spanRow != session_.TimeScaleIndex())
        session_.TimeScale(*settings_.spanRow);
    if (settings_.overwrite) session_.Overwrite(*settings_.overwrite);
    if (settings_.notes) notes_ = NotesAsShown(*settings_.notes);
}

std::optional<QString> HeadlessRecording::PortTrouble() {
    line_.Open();
    const serial::MeterLink& link = line_.Link();
    std::optional<QString> trouble;
    if (link.ProgramMissing())
        trouble = MissingProgramText(link.OpenedName());
    else if (!link.OpenFault().isEmpty())
        trouble = StartTroubleText(settings_.port, link.OpenFault(),
                                   link.Line().State() == serial::HandleState::Open);
    line_.Link().Close();
    return trouble;
}

// One tick first, as in the window before any press: it shows the time of day the record's
// header takes.
void HeadlessRecording::Start() {
    session_.Tick();
    session_.StartRecord();
    lastSampleTicks_ = session_.PastTicks;
    tickTimer_.start();
    saveTimer_.start();
    progressTimer_.start();
}

// A sample moves the elapsed ticks on; the span's end leaves the recorder idle.
void HeadlessRecording::OnTick() {
    RunGuarded(report_, [this] { session_.Tick(); });
    if (session_.PastTicks != lastSampleTicks_) {
        ++samples_;
        lastSampleTicks_ = session_.PastTicks;
    }
    if (session_.Mesure != "1") QCoreApplication::exit(0);
}

int HeadlessRecording::Finish() {
    tickTimer_.stop();
    saveTimer_.stop();
    progressTimer_.stop();
    if (session_.Mesure == "1") RunGuarded(report_, [this] { session_.StartRecord(); });
    status_.Progress(ProgressText());
    return Save() ? 0 : 1;
}

// A failed save is told once until a save works again; the crash journal keeps the record
// meanwhile.
bool HeadlessRecording::Save() {
    try {
        session_.DataStock.SaveToFile(settings_.out.toStdString());
        saveFailing_ = false;
        return true;
    } catch (const core::Error& e) {
        if (!saveFailing_) status_.Line(ReportText(QString::fromUtf8(e.what())));
        saveFailing_ = true;
        return false;
    }
}

void HeadlessRecording::Report(const QString& message) {
    report_.Show(message);
}

QString HeadlessRecording::ProgressText() const {
    const QString text = QStringLiteral("経過 %1  サンプル %2  読み値 %3")
                             .arg(QString::fromStdString(session_.FormatElapsed()))
                             .arg(samples_)
                             .arg(QString::fromStdString(session_.VoltageValue).trimmed());
    return progressPart_ ? text + QStringLiteral("  ") + progressPart_() : text;
}

}  // namespace app
