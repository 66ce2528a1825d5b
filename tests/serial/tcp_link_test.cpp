// The line to a meter on the LAN: a TCP server in the test stands in for the instrument. The
// link's steps tell the same messages as on a serial line, a connection the far end closes is a
// lost line that a reopen brings back, and a connect that is refused or never answered is
// refused at once, as a missing device is.

#include <sys/socket.h>
#include <unistd.h>

#include <netinet/in.h>

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "link_events.h"
#include "serial/frame_cut.h"
#include "serial/meter_link.h"
#include "support/patience.h"

namespace {

using serial::HandleState;
using serial::MeterLink;
using serial_test::Events;
using serial_test::Watch;

const QString kLoopback = QStringLiteral("127.0.0.1");

class TcpLinkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        link.SetFramer(serial::NewestLfLine);
        link.SetQuery({"MEAS?", "\n"});
    }

    // Opens the link and takes the connection on the instrument's side.
    void Connect() {
        link.OpenTcp(kLoopback, QString::number(server.serverPort()));
        ASSERT_TRUE(server.waitForNewConnection(testing_support::kPatienceMs));
        instrument.reset(server.nextPendingConnection());
    }

    // What the instrument has been sent, once count bytes have come.
    std::string Received(qint64 count) {
        while (instrument->bytesAvailable() < count)
            if (!instrument->waitForReadyRead(testing_support::kPatienceMs)) break;
        return instrument->readAll().toStdString();
    }

    // Returns once the link's side has the bytes to read.
    void InstrumentSends(const QByteArray& bytes) {
        instrument->write(bytes);
        ASSERT_TRUE(instrument->waitForBytesWritten(testing_support::kPatienceMs));
    }

    Events Seen() {
        Events seen;
        seen.swap(watch.events);
        return seen;
    }

    QTcpServer server;
    std::unique_ptr<QTcpSocket> instrument;
    Watch watch;
    MeterLink link{watch};
};

TEST_F(TcpLinkTest, SendsTheSetUpLinesOnceAndReadsTheNewestReplyLine) {
    link.SetSetupLines({"*RST", "CONF:VOLT:DC"});
    Connect();
    EXPECT_EQ(Seen(), Events{"step "});
    EXPECT_EQ(link.OpenFault(), "");
    EXPECT_EQ(link.OpenedName(), QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
    EXPECT_EQ(link.Line().State(), HandleState::Open);

    link.SendCommand();
    link.SendCommand();
    const std::string sent = "*RST\nCONF:VOLT:DC\nMEAS?\nMEAS?\n";
    EXPECT_EQ(Received(static_cast<qint64>(sent.size())), sent);

    InstrumentSends("+1.0E+00\n+2.0E+00\n+3.0");
    // The bytes may come to the link's side a moment after they left.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            link.ReadNewestReply();
            return link.ReceivedText() == "+2.0E+00\n";
        },
        testing_support::kPatienceMs));
    InstrumentSends("E+00\n");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            link.ReadNewestReply();
            return link.ReceivedText() == "+3.0E+00\n";
        },
        testing_support::kPatienceMs));
    EXPECT_TRUE(link.HeardSinceOpen());
    EXPECT_FALSE(link.Line().LineLost());
}

TEST_F(TcpLinkTest, AConnectionTheFarEndClosedIsALostLineThatAReopenBringsBack) {
    link.SetSetupLines({"*RST"});
    Connect();
    link.SendCommand();
    EXPECT_EQ(Received(11), "*RST\nMEAS?\n");
    instrument->disconnectFromHost();
    instrument.reset();
    Seen();

    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            link.ReadNewestReply();
            return link.Line().LineLost();
        },
        testing_support::kPatienceMs));
    link.SendCommand();
    link.ReadNewestReply();
    const Events lost = Seen();
    ASSERT_GE(lost.size(), 3u);
    EXPECT_EQ((Events(lost.end() - 3, lost.end())),
              (Events{"step In WriteFile", "step In ReadFile", "read "}));

    link.Reopen();
    ASSERT_TRUE(server.waitForNewConnection(testing_support::kPatienceMs));
    instrument.reset(server.nextPendingConnection());
    EXPECT_EQ(Seen(), Events{"step "});
    EXPECT_FALSE(link.Line().LineLost());
    link.SendCommand();
    EXPECT_EQ(Received(11), "*RST\nMEAS?\n") << "the set-up lines again after the reopen";
}

// A port nobody listens on: the listening server is closed first.
TEST_F(TcpLinkTest, ARefusedConnectIsRefusedAsAMissingDeviceIs) {
    const quint16 port = server.serverPort();
    server.close();
    link.OpenTcp(kLoopback, QString::number(port));
    EXPECT_EQ(Seen(), Events{"step In CreateFile"});
    EXPECT_EQ(link.OpenFault(), QStringLiteral("In CreateFile"));
    EXPECT_EQ(link.Line().State(), HandleState::Refused);
    link.SendCommand();
    EXPECT_EQ(Seen(), Events{"step In WriteFile"});
}

TEST_F(TcpLinkTest, NoHostOrNoPortIsRefused) {
    link.OpenTcp(QString(), QString::number(server.serverPort()));
    EXPECT_EQ(link.OpenFault(), QStringLiteral("In CreateFile"));
    link.OpenTcp(kLoopback, QStringLiteral("0"));
    EXPECT_EQ(link.OpenFault(), QStringLiteral("In CreateFile"));
}

// A listening socket that accepts nothing and has no room in its backlog lets the kernel drop
// every further connect unanswered, as a host that is off does.
TEST_F(TcpLinkTest, AConnectThatIsNeverAnsweredIsRefusedAndTheLinkGoesOn) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const quint16 port = ntohs(address.sin_port);
    // The backlog holds what it can; the connects beyond it hang.
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(kLoopback, port);
        fillers.back()->waitForConnected(100);
    }
    link.OpenTcp(kLoopback, QString::number(port));
    EXPECT_EQ(link.OpenFault(), QStringLiteral("In CreateFile"));
    EXPECT_EQ(link.Line().State(), HandleState::Refused);
    ::close(listener);
}

}  // namespace
