#pragma once
// The serial settings dialog, and the owner of the program's one serial port.
//
// The port settings are the texts of the dialog's fields, read each time an operation runs;
// the recorder runs the same four operations (OpenComm, SendCommand, ReadReply, CloseComm)
// whether the dialog is shown or hidden. A failing port step never raises: it leaves its step
// message in ERROR_MESS and the operation goes on. Only a setting that is not a number raises,
// out of OpenComm, and reaches the error report through the click handler.
//
// Closing the dialog only hides it; its texts last for the run.

#include <QDialog>
#include <string>

#include "serial/comm_port.h"

class QComboBox;
class QCompleter;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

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

    // Event handlers.
    void OpenClick();
    void SendClick();
    void ReadClick();
    void CloseClick();

    // Port operations.
    void OpenComm();
    void CloseComm();
    void SendCommand();
    void ReadReply();
    // The sample's read: as ReadReply, but a backlog longer than one read goes, and the newest
    // complete reply in it is what arrives in Recieve_Mess.
    void ReadNewestReply();

    // Opens the port last opened by OpenComm again, with the settings it applied then, as
    // after the line went away; the step messages are OpenComm's.
    void ReopenComm();

    // The port name of the last OpenComm, and the first step message of the last open (empty
    // when every step worked).
    const QString& OpenedName() const { return opened_.name; }
    const QString& OpenFault() const { return openFault_; }

    // The bytes of the last read, up to the first NUL, exactly as they came.
    std::string ReceivedText() const;

    const serial::CommPort& Port() const { return CommHandle; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The send buffer holds the query, its terminator and a NUL in 100 bytes.
    static constexpr qsizetype kMaxQueryBytes = 98;
    static constexpr qsizetype kReceiveBytes = 100;

    void BuildLayout();
    void SetTabOrder();
    void BindHandlers();
    void OfferPresentPorts();

    QByteArray Terminator() const;
    void ShowReceived(const QByteArray& received);
    void ShowError(const QString& message);
    void OpenDevice(const QString& name);
    void ConfigureDevice();
    void ShowOpenStep(const QString& message);

    QCompleter* portNames_;
    serial::CommPort CommHandle;
    // The port's settings as last read and changed by OpenComm.
    serial::CommState CommDcb;

    // What the last OpenComm opened and applied, for a reopen of the same line.
    struct OpenedLine {
        QString name;
        serial::CommState state;
    };
    OpenedLine opened_;
    QString openFault_;
};
