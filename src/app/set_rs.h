#pragma once
// The serial settings dialog: the fields that feed the port setup (app::PortSetup), and the
// texts that show the state of the line it opens.
//
// Every field starts with the line's setting and gives it each change as typed; the query and
// its terminator go to the link as soon as their fields change. Every step message of the link
// shows in ERROR_MESS and every read in Recieve_Mess as it happens, whether the dialog is
// shown or hidden, and a dialog built later shows the last of each. Only a setting that is not
// a number raises, out of OpenComm, and reaches the error report through the click handler.
//
// The meter's choice lies in a box of its own, MeterFields, over the panel's free lower left
// corner: choosing a row gives the line that profile with the serial settings it needs, which
// the fields then show and the user may still change, and keeps the choice in the settings
// file. Recieve_Mess shows a chip's frame as hex bytes. With the sigrok row chosen, ERROR_MESS
// tells at once when the acquisition tool is not on the PATH, and again at each open.
//
// It has a dialog's frame: a title with a close box, no minimise or maximise box, and a fixed
// size. Closing the dialog only hides it; its texts last for the run.

#include <QDialog>
#include <string>

#include "serial/meter_link.h"
#include "session/port_setup.h"

class QComboBox;
class QCompleter;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace app {
class ErrorReport;
}  // namespace app

class TForm2 : public QDialog, private serial::LinkObserver {
    Q_OBJECT
public:
    // Showing and feeding the program's line.
    TForm2(app::ErrorReport& report, app::PortSetup& line, QWidget* parent = nullptr);
    ~TForm2() override;

    // Every control lies on the panel; objectName is the name below.
    QFrame* Panel1;
    QLabel* L_Port;
    QLineEdit* PortName;
    QLabel* L_BaudRate;
    QComboBox* BaudRate;
    QLabel* L_ByteSize;
    QLineEdit* ByteSize;
    QLabel* L_Parity;
    QComboBox* Parity;
    QLabel* L_StopBits;
    QComboBox* StopBits;
    QLabel* L_TermChar;
    QComboBox* LastCh;
    QLabel* L_Error;
    QLineEdit* ERROR_MESS;
    QLabel* L_SEND;
    QLineEdit* Send_Mess;
    QLabel* L_RECEIVE;
    QLineEdit* Recieve_Mess;
    QPushButton* Open;
    QPushButton* Send;
    QPushButton* Read;
    QPushButton* Close;
    QLabel* Label1;
    QPushButton* Save_Cond;
    QPushButton* BitBtn1;

    // The meter's choice; positions within MeterFields. Host and TcpPort, with their labels, are
    // enabled for a meter on the LAN only.
    QWidget* MeterFields;
    QLabel* L_Meter;
    QComboBox* Meter;
    QLabel* L_Host;
    QLineEdit* Host;
    QLabel* L_TcpPort;
    QLineEdit* TcpPort;
    // The acquisition tool's driver, in a box of its own over the panel's free room below
    // 受信メッセージ, positions within it; enabled for the sigrok meter only.
    QWidget* SigrokFields;
    QLabel* L_SigrokDriver;
    QLineEdit* SigrokDriver;

    // Event handlers.
    void OpenClick();
    void SendClick();
    void ReadClick();
    void CloseClick();
    // The user chose the row Meter shows.
    void MeterChange();

    // Port operations, on the fields' settings.
    void OpenComm();
    void CloseComm();
    void SendCommand();
    void ReadReply();

    // Shows the dialog in front and active, whether it was hidden, minimised or behind
    // another window.
    void ShowInFront();

    // The bytes Recieve_Mess shows, up to the first NUL, exactly as they came.
    std::string ReceivedText() const;

    app::PortSetup& Line() { return line_; }
    serial::MeterLink& Link() { return line_.Link(); }
    const serial::MeterLink& Link() const { return line_.Link(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void SetTabOrder();
    void BindHandlers();
    void FollowLink();
    void OfferPresentPorts();
    void BuildMeterFields();
    void BuildSigrokFields();
    void BindMeterFields();
    void ShowLineSettings();
    bool RunsProgram() const;
    void EnableChosenFields();
    void TellMissingProgram();

    void ShowError(const QString& text);
    void StepMessage(const QString& message) override;
    void Received(const QByteArray& bytes) override;

    app::ErrorReport& report_;
    app::PortSetup& line_;
    QCompleter* portNames_;
};
