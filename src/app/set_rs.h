#pragma once
// The serial settings dialog: the fields that feed the line to the meter (serial::MeterLink),
// and the texts that show its state.
//
// The port settings are the texts of the fields, read when OpenComm runs; the query and its
// terminator go to the link as soon as their fields change. Every step message of the link
// shows in ERROR_MESS and every read in Recieve_Mess as it happens, whether the dialog is
// shown or hidden. Only a setting that is not a number raises, out of OpenComm, and reaches
// the error report through the click handler.
//
// Closing the dialog only hides it; its texts last for the run.

#include <QDialog>
#include <string>

#include "serial/meter_link.h"

class QComboBox;
class QCompleter;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TForm2 : public QDialog, private serial::LinkObserver {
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

    // Port operations, on the fields' settings.
    void OpenComm();
    void CloseComm();
    void SendCommand();
    void ReadReply();

    // The bytes Recieve_Mess shows, up to the first NUL, exactly as they came.
    std::string ReceivedText() const;

    serial::MeterLink& Link() { return link_; }
    const serial::MeterLink& Link() const { return link_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void SetTabOrder();
    void BindHandlers();
    void OfferPresentPorts();

    void FeedQuery();
    serial::CommState FieldSettings() const;

    void StepMessage(const QString& message) override;
    void Received(const QByteArray& bytes) override;

    QCompleter* portNames_;
    serial::MeterLink link_{*this};
};
