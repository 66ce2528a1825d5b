#include "app/set_rs.h"

#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QShowEvent>
#include <QStringListModel>
#include <QStyle>
#include <array>

#include "app/close_glyph.h"
#include "app/error_report.h"
#include "app/meter_rows.h"
#include "app/placement.h"
#include "app/window_font.h"
#include "session/sigrok_command.h"

namespace {

using app::AddButton;
using app::AddEdit;
using app::AddLabel;
using app::Place;

// An editable drop-down list: any text may be typed, and typing adds no item. Without a
// completer nothing rewrites the typed text into an item ("return" stays "return", "1" stays
// "1"); the list is still offered by the arrow.
QComboBox* AddCombo(QWidget* panel, const char* name, const QStringList& items, const QString& text,
                    const QRect& geometry) {
    auto* combo = Place(new QComboBox(panel), name, geometry);
    combo->setEditable(true);
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    app::ShowText(combo, text);
    return combo;
}

}  // namespace

TForm2::TForm2(app::ErrorReport& report, app::PortSetup& line, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      report_(report),
      line_(line) {
    setWindowTitle(QStringLiteral("Set & Test RS232C (Korvane Lab.) "));
    setFixedSize(532, 348);
    setFont(app::WindowFont());
    BuildLayout();
    SetTabOrder();
    BindHandlers();
    FollowLink();
}

TForm2::~TForm2() {
    Link().SetObserver(nullptr);
}

void TForm2::BuildLayout() {
    Panel1 = Place(new QFrame(this), "Panel1", {-4, 0, 537, 349});
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QWidget* p = Panel1;
    const app::PortSettings& settings = line_.Settings();
    L_Port = AddLabel(p, "L_Port", "Port", {16, 24, 21, 12});
    app::NarrowFont(L_Port, 95);
    PortName = AddEdit(p, "PortName", settings.portName, {88, 24, 57, 20});
    L_BaudRate = AddLabel(p, "L_BaudRate", "BaudRate", {16, 48, 50, 12});
    BaudRate = AddCombo(p, "BaudRate", {"28800", "19200", "9800", "2400", "1200"},
                        settings.baudRate, {88, 48, 57, 20});
    app::NarrowFont(BaudRate, 95);
    L_ByteSize = AddLabel(p, "L_ByteSize", "ByteSize", {16, 72, 45, 12});
    ByteSize = AddEdit(p, "ByteSize", settings.byteSize, {120, 72, 25, 20});
    L_Parity = AddLabel(p, "L_Parity", "Parity", {16, 96, 30, 12});
    Parity = AddCombo(p, "Parity", {"0", "1", "2"}, settings.parity, {112, 96, 33, 20});
    app::NarrowFont(Parity, 80);
    L_StopBits = AddLabel(p, "L_StopBits", "StopBits", {16, 120, 44, 12});
    StopBits = AddCombo(p, "StopBits", {"0", "2", "1"}, settings.stopBits, {112, 120, 33, 20});
    app::NarrowFont(StopBits, 80);
    L_TermChar = AddLabel(p, "L_TermChar", "末尾文字", {16, 224, 48, 12});
    LastCh = AddCombo(p, "LastCh", {"Return", "NewLine", "None"}, settings.terminator,
                      {80, 216, 65, 20});
    app::NarrowFont(LastCh, 85);
    L_Error = AddLabel(p, "L_Error", "エラーメッセージ", {232, 24, 85, 12});
    ERROR_MESS = AddEdit(p, "ERROR_MESS", "ERROR_MESS", {336, 24, 153, 20});
    L_SEND = AddLabel(p, "L_SEND", "送信メッセージ", {232, 56, 76, 12});
    Send_Mess = AddEdit(p, "Send_Mess", settings.query, {336, 56, 153, 20});
    L_RECEIVE = AddLabel(p, "L_RECEIVE", "受信メッセージ", {232, 88, 76, 12});
    Recieve_Mess = AddEdit(p, "Recieve_Mess", "0", {336, 88, 153, 20});
    Open = AddButton(p, "Open", "Open", {440, 120, 75, 25});
    Send = AddButton(p, "Send", "Send", {440, 152, 75, 25});
    Read = AddButton(p, "Read", "Read", {440, 184, 75, 25});
    Close = AddButton(p, "Close", "Close", {440, 216, 75, 25});
    Label1 = AddLabel(p, "Label1", "まだ使えん", {316, 236, 57, 12});
    Save_Cond = AddButton(p, "Save_Cond", "Save Cond.", {316, 252, 75, 25});
    BitBtn1 = AddButton(p, "BitBtn1", "設定", {424, 304, 75, 25});
    BitBtn1->setIcon(app::CloseGlyph());
    portNames_ = new QCompleter(new QStringListModel(this), this);
    portNames_->setCaseSensitivity(Qt::CaseInsensitive);
    PortName->setCompleter(portNames_);
    BuildMeterFields();
}

// The ports present now, by the names the field takes ("ttyUSB0"); any text may still be typed.
void TForm2::OfferPresentPorts() {
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names << port.portName();
    static_cast<QStringListModel*>(portNames_->model())->setStringList(names);
}

void TForm2::SetTabOrder() {
    const std::array<QWidget*, 19> order{BitBtn1, ERROR_MESS, PortName, ByteSize,    Open,
                                         Send,    Read,       Close,    Send_Mess,   Recieve_Mess,
                                         Parity,  StopBits,   BaudRate, Save_Cond,   LastCh,
                                         Meter,   Host,       TcpPort,  SigrokDriver};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The focus starts at the first of them when the window becomes active.
    BitBtn1->setFocus();
}

// "Save Cond." has no handler: it does nothing.
void TForm2::BindHandlers() {
    connect(Open, &QPushButton::clicked, this, &TForm2::OpenClick);
    connect(Send, &QPushButton::clicked, this, &TForm2::SendClick);
    connect(Read, &QPushButton::clicked, this, &TForm2::ReadClick);
    connect(Close, &QPushButton::clicked, this, &TForm2::CloseClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    app::PortSetup& line = line_;
    const auto feed = [&line](auto* field, auto signal,
                              void (app::PortSetup::*set)(const QString&)) {
        QObject::connect(field, signal, field,
                         [&line, set](const QString& text) { (line.*set)(text); });
    };
    feed(PortName, &QLineEdit::textChanged, &app::PortSetup::SetPortName);
    feed(BaudRate, &QComboBox::currentTextChanged, &app::PortSetup::SetBaudRate);
    feed(ByteSize, &QLineEdit::textChanged, &app::PortSetup::SetByteSize);
    feed(Parity, &QComboBox::currentTextChanged, &app::PortSetup::SetParity);
    feed(StopBits, &QComboBox::currentTextChanged, &app::PortSetup::SetStopBits);
    feed(Send_Mess, &QLineEdit::textChanged, &app::PortSetup::SetQuery);
    feed(LastCh, &QComboBox::currentTextChanged, &app::PortSetup::SetTerminator);
    feed(Host, &QLineEdit::textChanged, &app::PortSetup::SetHost);
    feed(TcpPort, &QLineEdit::textChanged, &app::PortSetup::SetTcpPort);
    feed(SigrokDriver, &QLineEdit::textChanged, &app::PortSetup::SetSigrokDriver);
    BindMeterFields();
}

// Shows what the link told before the dialog was built, then all it tells.
void TForm2::FollowLink() {
    if (const auto& step = Link().LastStepMessage()) StepMessage(*step);
    if (const auto& received = Link().LastReceived()) Received(*received);
    Link().SetObserver(this);
}

void TForm2::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) app::CentreOnScreen(this);
    OfferPresentPorts();
    QDialog::showEvent(event);
}

// A window manager may give a dialog a minimise box all the same; showing restores it.
void TForm2::ShowInFront() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm2::OpenClick() {
    app::RunGuarded(report_, [this] { OpenComm(); });
}

void TForm2::SendClick() {
    app::RunGuarded(report_, [this] { SendCommand(); });
}

void TForm2::ReadClick() {
    app::RunGuarded(report_, [this] { ReadReply(); });
}

void TForm2::CloseClick() {
    app::RunGuarded(report_, [this] { CloseComm(); });
}

void TForm2::OpenComm() {
    line_.Open();
}

void TForm2::CloseComm() {
    Link().Close();
}

void TForm2::SendCommand() {
    Link().SendCommand();
}

void TForm2::ReadReply() {
    Link().ReadReply();
}

// A program that is not there is told by name rather than by the step.
void TForm2::StepMessage(const QString& message) {
    ShowError(Link().ProgramMissing() ? app::MissingProgramText(Link().OpenedName()) : message);
}

void TForm2::ShowError(const QString& text) {
    app::ShowFromStart(ERROR_MESS, text);
}

// A chip's frame in hex is longer than the field.
void TForm2::Received(const QByteArray& bytes) {
    app::ShowFromStart(Recieve_Mess, app::ShownReply(line_.Meter(), bytes));
}

std::string TForm2::ReceivedText() const {
    return Recieve_Mess->text().toLatin1().toStdString();
}
