#pragma once
// The port setup: the line to the meter (serial::MeterLink) with the settings it is opened
// with, as the settings window's fields hold them: texts, starting as the fields start. The
// window, once built, keeps them as typed; until then they are the initial texts. The query
// goes to the link whenever it changes.

#include <QString>
#include <QStringList>

#include "serial/meter_link.h"

namespace app {

struct PortSettings {
    QString portName = QStringLiteral("COM1");
    QString baudRate = QStringLiteral("1200");
    QString byteSize = QStringLiteral("7");
    QString parity = QStringLiteral("0");
    QString stopBits = QStringLiteral("2");
    QString query = QStringLiteral("D");
    QString terminator = QStringLiteral("None");  // "Return", "NewLine" or "None"
    QString meter = "standard";
    bool lan = false;
    QString host;
    QString tcpPort = "5025";
    QStringList setupLines;
    QString sigrokDriver;
};

class PortSetup {
public:
    PortSetup() { FeedQuery(); }

    serial::MeterLink& Link() { return link_; }
    const serial::MeterLink& Link() const { return link_; }
    const PortSettings& Settings() const { return settings_; }

    void SetPortName(const QString& text) { settings_.portName = text; }
    void SetBaudRate(const QString& text) { settings_.baudRate = text; }
    void SetByteSize(const QString& text) { settings_.byteSize = text; }
    void SetParity(const QString& text) { settings_.parity = text; }
    void SetStopBits(const QString& text) { settings_.stopBits = text; }
    void SetQuery(const QString& text);
    void SetTerminator(const QString& text);
    void SetMeter(const QString& text) { settings_.meter = text; }
    void SetLan(bool lan) { settings_.lan = lan; }
    void SetHost(const QString& text) { settings_.host = text; }
    void SetTcpPort(const QString& text) { settings_.tcpPort = text; }
    void SetSetupLines(const QStringList& lines) { settings_.setupLines = lines; }
    void SetSigrokDriver(const QString& text) { settings_.sigrokDriver = text; }

    // Opens the port by its name, then applies the settings: a setting that is not a number
    // raises the conversion error and leaves the device open with the settings it had.
    void Open();

private:
    void FeedQuery();

    PortSettings settings_;
    serial::MeterLink link_;
};

}  // namespace app
