#pragma once
// The simulated meter as a child process; its first output line is the port name.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

class MeterProcess {
public:
    explicit MeterProcess(const QStringList& arguments) {
        process_.start(QStringLiteral(METER_SIM_PATH), arguments);
        process_.waitForStarted();
        process_.waitForReadyRead(5000);
        port_ = QString::fromLatin1(process_.readLine()).trimmed();
    }
    ~MeterProcess() {
        process_.kill();
        process_.waitForFinished();
    }
    MeterProcess(const MeterProcess&) = delete;
    MeterProcess& operator=(const MeterProcess&) = delete;

    const QString& Port() const { return port_; }
    bool Running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
    QString port_;
};

}  // namespace testing_support
