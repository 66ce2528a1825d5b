#pragma once
// The port setup: the line to the meter (serial::MeterLink) with the settings it is opened
// with, as the settings window's fields hold them: texts, starting as the fields start. The
// window, once built, keeps them as typed; until then they are the initial texts. The query,
// the set-up lines and the meter's framing go to the link whenever they change.
//
// The meter is a profile of core/meters/meter_profile.h by its name; "standard", the default,
// is the protocol of the fixed reply columns, and with it every byte sent and read is as it was
// before there were profiles. A name no profile has reads as "standard". The line is the serial
// port, or with lan a TCP connection to host and tcpPort.

#include <QString>
#include <QStringList>

#include "core/meters/meter_profile.h"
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
    QString meter = QStringLiteral("standard");   // a profile's name
    bool lan = false;
    QString host;
    QString tcpPort = QStringLiteral("5025");
    // Sent once after each open, each with the query's terminator.
    QStringList setupLines;
    // The acquisition tool's driver, for the "sigrok" meter.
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
    void SetMeter(const QString& name);
    void SetLan(bool lan) { settings_.lan = lan; }
    void SetHost(const QString& text) { settings_.host = text; }
    void SetTcpPort(const QString& text) { settings_.tcpPort = text; }
    void SetSetupLines(const QStringList& lines);
    void SetSigrokDriver(const QString& text) { settings_.sigrokDriver = text; }

    // The profile of the meter setting.
    const core::MeterProfile& Meter() const { return *profile_; }

    // Opens the port by its name, then applies the settings: a setting that is not a number
    // raises the conversion error and leaves the device open with the settings it had. On the
    // LAN it connects to the host; a TCP port that is not a number raises the conversion error
    // before any connect, and one outside 1 to 65535 is refused as a missing device is.
    void Open();

private:
    void FeedQuery();

    PortSettings settings_;
    const core::MeterProfile* profile_ = core::FindProfile("standard");
    serial::MeterLink link_;
};

}  // namespace app
