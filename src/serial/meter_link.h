#pragma once
// The line to the meter: the program's one port, the settings it was opened with, the query
// it sends, and the step messages. The port is a serial port or, with the same steps and
// messages, a TCP connection to a meter on the LAN (serial/tcp_line.h) or another program that
// reads the meter (serial/process_line.h). The settings window feeds it and
// shows what it tells; the recorder's tick samples through it whether the window is shown, hidden
// or not built yet. The last step message and the last read stay with the link, for a window built
// later.
//
// A failing step never raises: it tells its step message and the operation goes on. The open
// tells a message for its first step even when that step worked (an empty one), so the shown
// message of an open is always the open's own.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "serial/comm_port.h"
#include "serial/frame_cut.h"
#include "serial/process_line.h"
#include "serial/tcp_line.h"

namespace serial {

// Where the link's state shows, as each step changes it.
class LinkObserver {
public:
    virtual void StepMessage(const QString& message) = 0;
    // The bytes of the last read, exactly as they came.
    virtual void Received(const QByteArray& bytes) = 0;

protected:
    ~LinkObserver() = default;
};

// What a send writes: the query, then its terminator.
struct Query {
    QByteArray text;
    QByteArray terminator;
};

class MeterLink {
public:
    // The send buffer holds the query, its terminator and a NUL in 100 bytes.
    static constexpr qsizetype kMaxQueryBytes = 98;
    static constexpr qsizetype kReceiveBytes = 100;

    MeterLink() = default;
    explicit MeterLink(LinkObserver& observer) : observer_(&observer) {}

    // At most one; nullptr for none.
    void SetObserver(LinkObserver* observer) { observer_ = observer; }

    void SetQuery(const Query& query) { query_ = query; }
    // Lines sent once after each open, each with the query's terminator, before the first query.
    void SetSetupLines(const QList<QByteArray>& lines) { setupLines_ = lines; }
    // How a sample cuts the newest reply out of what is waiting; an empty one for the standard
    // rule of ReadNewestReply.
    void SetFramer(Framer framer) { framer_ = std::move(framer); }

    // The open in two steps, so that settings worked out after the device opened can still
    // fail without applying any: opens the device and reads its settings, then applies the
    // settings and raises DTR. Configure makes the name and settings the line to reopen.
    void OpenDevice(const QString& name);
    void Configure(const CommState& state);
    // Connects to a meter on the LAN, in one step, and makes it the line to reopen; a connect
    // that fails tells the open's first step message. The port is as typed, so that the line's
    // name shows it: one that is not a number from 1 to 65535 is refused as a missing device is.
    void OpenTcp(const QString& host, const QString& port);
    // Starts a program that reads the meter, in one step, and makes it the line to reopen; its
    // name is the port name.
    void OpenProgram(const QString& program, const QStringList& arguments);
    // Opens the line last configured again, with its settings, as after the line went away.
    void Reopen();
    void Close();

    // A query too long for the send buffer is refused whole: a cut query is another query. The
    // set-up lines go first, the first time after an open.
    void SendCommand();
    // Delivers at most one read's worth of what has arrived.
    void ReadReply();
    // What a sample reads: the newest complete reply waiting, taken through the newest line
    // end, the bytes after it left for the next read; empty when no reply is complete. A line
    // that has shown no line end since it opened may belong to a meter that sends none: it is
    // read as ReadReply reads, except that a backlog longer than one read goes whole and
    // delivers nothing. Such a read may have cut a reply, so when the first line end comes,
    // what comes before it is that reply's rest and no reply. With a framer, the newest complete
    // frame goes alone, the bytes through it are taken, and the rest stays for the next read.
    void ReadNewestReply();
    // Something has arrived since the last open.
    bool HeardSinceOpen() const { return heard_; }

    // The port name of the last configured open ("HOST:PORT" on the LAN), and the first step
    // message of the last open (empty when every step worked).
    const QString& OpenedName() const { return opened_.name; }
    const QString& OpenFault() const { return openFault_; }

    // The bytes of the last read, up to the first NUL.
    std::string ReceivedText() const { return lastReceived_ ? lastReceived_->constData() : ""; }

    const CommPort& Port() const { return port_; }
    // The line the last open went to: the serial port, the TCP connection or the program.
    const ByteLine& Line() const;
    // The last open was of a program that is not there.
    bool ProgramMissing() const { return kind_ == LineKind::kProgram && program_.ProgramMissing(); }
    // What the program reading the meter last wrote on its standard error; empty for none, and
    // for a line that is no program.
    QString ProgramComplaint() {
        return kind_ == LineKind::kProgram ? program_.LastComplaint() : QString();
    }

    // What the observer was last told, each until it is first told.
    const std::optional<QString>& LastStepMessage() const { return lastStep_; }
    const std::optional<QByteArray>& LastReceived() const { return lastReceived_; }

private:
    enum class LineKind { kSerial, kTcp, kProgram };

    ByteLine& Active() { return const_cast<ByteLine&>(Line()); }
    void StartOpen(LineKind kind);
    // Writes the text and the query's terminator; false when it is refused or the write fails.
    bool Send(const QByteArray& text);
    void SendSetupLines();
    void ReadNewestFrame();
    void ReadWithoutLineEnds(qsizetype waiting);
    void ReadThroughNewestLineEnd(const QByteArray& waiting);
    void Deliver(const QByteArray& received);
    void ShowOpenStep(const QString& message);

    void TellStep(const QString& message);

    LinkObserver* observer_ = nullptr;
    std::optional<QString> lastStep_;
    std::optional<QByteArray> lastReceived_;
    CommPort port_;
    TcpLine tcp_;
    ProcessLine program_;
    LineKind kind_ = LineKind::kSerial;
    Query query_;
    QList<QByteArray> setupLines_;
    Framer framer_;
    QString deviceName_;
    QString openFault_;
    // What the line has shown since the last open.
    bool heard_ = false;
    bool lineEndSeen_ = false;
    bool replyCut_ = false;
    bool setupDue_ = false;

    struct OpenedLine {
        LineKind kind = LineKind::kSerial;
        QString name;
        CommState state;
        QString host;
        QString tcpPort;
        QStringList arguments;
    };
    OpenedLine opened_;
};

}  // namespace serial
