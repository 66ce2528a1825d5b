// The settings window's meter choice: its box over the panel's free corner, the acquisition
// tool's driver in a box over the panel's free middle, and what a choice does to the line and
// the fields.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/meter_choice_settings.h"
#include "app/meter_rows.h"
#include "app/placement.h"
#include "app/set_rs.h"
#include "session/meter_choice.h"
#include "session/sigrok_command.h"

namespace {

using app::AddEdit;
using app::AddLabel;
using app::Place;

// The box's place within Panel1, below 末尾文字 and left of Save Cond.; the controls are placed
// within the box.
const QRect kMeterFields{16, 256, 185, 68};

// Within Panel1, a row below 受信メッセージ in its column, left of the buttons.
const QRect kSigrokFields{232, 120, 201, 20};

}  // namespace

void TForm2::BuildMeterFields() {
    MeterFields = Place(new QWidget(this), "MeterFields", kMeterFields.translated(Panel1->pos()));
    QWidget* box = MeterFields;
    const app::PortSettings& settings = line_.Settings();
    L_Meter = AddLabel(box, "L_Meter", QStringLiteral("メーター"), {0, 0, 48, 12});
    Meter = Place(new QComboBox(box), "Meter", {64, 0, 97, 20});
    for (const app::MeterRow& row : app::MeterRows())
        Meter->addItem(row.caption);
    Meter->setCurrentIndex(app::MeterRowOf(settings.meter, settings.lan).value_or(-1));
    L_Host = AddLabel(box, "L_Host", QStringLiteral("ホスト"), {0, 24, 36, 12});
    Host = AddEdit(box, "Host", settings.host, {64, 24, 121, 20});
    L_TcpPort = AddLabel(box, "L_TcpPort", QStringLiteral("ポート番号"), {0, 48, 60, 12});
    TcpPort = AddEdit(box, "TcpPort", settings.tcpPort, {64, 48, 41, 20});
    BuildSigrokFields();
    EnableChosenFields();
    TellMissingProgram();
}

void TForm2::BuildSigrokFields() {
    SigrokFields =
        Place(new QWidget(this), "SigrokFields", kSigrokFields.translated(Panel1->pos()));
    L_SigrokDriver =
        AddLabel(SigrokFields, "L_SigrokDriver", QStringLiteral("sigrok ドライバ"), {0, 0, 88, 12});
    SigrokDriver =
        AddEdit(SigrokFields, "SigrokDriver", line_.Settings().sigrokDriver, {104, 0, 97, 20});
    // The driver's name first, rather than the end of its options.
    SigrokDriver->setCursorPosition(0);
}

// Only what the user does is kept: a choice, or a host or port typed. A field tells what was
// typed before it feeds the line, so the text kept is the one typed.
void TForm2::BindMeterFields() {
    connect(Meter, &QComboBox::activated, this, &TForm2::MeterChange);
    app::PortSetup& line = line_;
    const auto keep = [&line](QLineEdit* field, void (app::PortSetup::*set)(const QString&)) {
        QObject::connect(field, &QLineEdit::textEdited, field, [&line, set](const QString& text) {
            (line.*set)(text);
            app::SaveMeterChoice(line.Settings());
        });
    };
    keep(Host, &app::PortSetup::SetHost);
    keep(TcpPort, &app::PortSetup::SetTcpPort);
    keep(SigrokDriver, &app::PortSetup::SetSigrokDriver);
}

void TForm2::MeterChange() {
    const int index = Meter->currentIndex();
    if (index < 0) return;
    const app::MeterRow& row = app::MeterRows()[static_cast<std::size_t>(index)];
    app::ApplyProfileDefaults(line_, row.profile);
    ShowLineSettings();
    EnableChosenFields();
    TellMissingProgram();
    app::SaveMeterChoice(line_.Settings());
}

// A copy: each field gives the line its text as it is shown, passing through other texts.
void TForm2::ShowLineSettings() {
    const app::PortSettings settings = line_.Settings();
    PortName->setText(settings.portName);
    app::ShowText(BaudRate, settings.baudRate);
    ByteSize->setText(settings.byteSize);
    app::ShowText(Parity, settings.parity);
    app::ShowText(StopBits, settings.stopBits);
    app::ShowText(LastCh, settings.terminator);
    Send_Mess->setText(settings.query);
}

bool TForm2::RunsProgram() const {
    return line_.Meter().link == core::Link::kProcess;
}

void TForm2::EnableChosenFields() {
    const bool lan = line_.Settings().lan;
    for (QWidget* control : {static_cast<QWidget*>(L_Host), static_cast<QWidget*>(Host),
                             static_cast<QWidget*>(L_TcpPort), static_cast<QWidget*>(TcpPort)})
        control->setEnabled(lan);
    L_SigrokDriver->setEnabled(RunsProgram());
    SigrokDriver->setEnabled(RunsProgram());
}

// Before any open: a record started without the tool would read nothing.
void TForm2::TellMissingProgram() {
    if (RunsProgram() && !app::ProgramOnPath(app::SigrokProgram()))
        ShowError(app::MissingProgramText(app::SigrokProgram()));
}
