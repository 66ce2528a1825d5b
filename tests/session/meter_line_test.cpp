// The line to the meter at the edges of a bench day: a meter too slow for the tick, replies
// that straddle two samples or come glued together, a meter without line ends, a line that
// takes no more bytes, and a port name that other lines take while the meter is gone. Each
// sample holds one whole reply or none, the tick never waits on the line, and each loss of the
// line is reported once.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <ostream>
#include <vector>

#include "session/port_watch.h"
#include "session_fixture.h"
#include "support/case_name.h"
#include "support/meter_sim_process.h"
#include "support/patience.h"

namespace {

using testing_support::LineEnd;
using testing_support::PtyPair;
using testing_support::SessionTest;

// What meter-sim sends for a reading: "DC 012.34 mV " and a CR.
constexpr std::size_t kReplyBytes = 14;

std::string Reply(const char* reading) {
    return std::string("AB") + reading + "CDEF\r";
}

class MeterLineTest : public SessionTest {
public:
    MeterLineTest() { ChooseTimeSpan(0); }

    using SessionTest::ConnectMeter;
    using SessionTest::line;
    using SessionTest::meter;
    using SessionTest::reports;
    using SessionTest::session;
    using SessionTest::steps;
    using SessionTest::TickAfter;

    // The readings of the sample lines so far.
    std::vector<std::string> Readings() const {
        std::vector<std::string> readings;
        for (int i = 0; i < session.DataStock.Count(); ++i) {
            const std::string line = session.DataStock.Strings(i);
            const std::size_t comma = line.find(',');
            if (comma != std::string::npos && comma > 0) readings.push_back(line.substr(comma + 1));
        }
        return readings;
    }

    // Starts a record from the test's pseudo-terminal meter, watched from the port's side.
    void StartFromThePty() {
        side = testing_support::WatchPort(meter.Name());
        ConnectMeter();
        session.StartRecord();
    }

    // The meter sends these bytes; once they wait on the port, a tick samples.
    void SampleAfter(const std::string& bytes) {
        if (!bytes.empty()) {
            meter.Send(bytes);
            ASSERT_TRUE(side.WaitForArrival(bytes.size()));
        }
        TickAfter(500);
    }

    // A real meter, its replies paced by the bit rate. The second sample comes as soon as the
    // first reply has begun, and each later one once a reply's worth more has come: the rest of
    // one reply and the start of the next, which goes on arriving after the read.
    void SampleAsRepliesBegin(const std::vector<std::string>& meterArguments, int samples) {
        const testing_support::MeterSimProcess slow(meterArguments);
        testing_support::PointAt(line, slow.PortName());
        side = testing_support::WatchPort(slow.PortName());
        session.StartRecord();
        TickAfter(500);
        for (int i = 1; i < samples; ++i) {
            ASSERT_TRUE(side.WaitForArrival(i == 1 ? 1 : kReplyBytes)) << "sample " << i;
            TickAfter(500);
        }
    }

    // Ticks until the condition holds, at most limit ticks, each followed by the events it
    // leaves, so that a report of every tick would show as one report per tick.
    bool TickUntil(const std::function<bool()>& condition, int limit = 20) {
        for (int i = 0; i < limit && !condition(); ++i)
            TickAndReport();
        return condition();
    }

    void TickAndReport() {
        TickAfter(500);
        QCoreApplication::processEvents();
    }

    LineEnd side;
};

// Fills the line from the port towards the meter, which reads nothing, until it has taken no
// more for a while: the next write finds no room.
void FillTowardsTheMeter(const std::string& portName) {
    const LineEnd port = testing_support::OpenPort(portName);
    ASSERT_TRUE(port.IsOpen());
    ::fcntl(port.Fd(), F_SETFL, ::fcntl(port.Fd(), F_GETFL) | O_NONBLOCK);
    const std::string chunk(4096, 'x');
    pollfd room{port.Fd(), POLLOUT, 0};
    do {
        while (::write(port.Fd(), chunk.data(), chunk.size()) > 0) {
        }
    } while (::poll(&room, 1, 200) > 0 && (room.revents & POLLOUT));
}

// A short name under /dev that the test points at one line after another, as an adapter comes
// back under its old name.
class PortLink {
public:
    PortLink() : name_("ml" + std::to_string(::getpid() % 100000)), path_("/dev/" + name_) {}
    ~PortLink() { std::filesystem::remove(path_); }

    const std::string& Name() const { return name_; }
    void PointAt(const PtyPair& line) const {
        std::filesystem::remove(path_);
        std::filesystem::create_symlink("/dev/" + line.Name(), path_);
    }

private:
    std::string name_;
    std::string path_;
};

struct MeterLineCase {
    const char* name;
    std::function<void(MeterLineTest&)> record;
    std::function<void(const MeterLineTest&)> expect;

    friend void PrintTo(const MeterLineCase& c, std::ostream* os) { *os << c.name; }
};

class MeterLines : public MeterLineTest, public ::testing::WithParamInterface<MeterLineCase> {};

TEST_P(MeterLines, EverySampleHoldsOneWholeReplyAndEveryLossIsReportedOnce) {
    GetParam().record(*this);
    if (HasFatalFailure() || IsSkipped()) return;
    GetParam().expect(*this);
}

void ExpectReadings(const MeterLineTest& t, const std::vector<std::string>& readings) {
    EXPECT_EQ(t.Readings(), readings);
    EXPECT_TRUE(t.reports.isEmpty());
}

// A line whose port's side has been opened and closed once, so that it shows when no program
// holds that side open.
std::unique_ptr<PtyPair> NewLine() {
    auto line = std::make_unique<PtyPair>();
    testing_support::OpenPort(line->Name());
    return line;
}

// The meter is heard, goes, and its name is taken twice by lines that never answer; then it
// is back and heard, and goes again.
void LoseTheMeterTwice(MeterLineTest& t) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link under /dev needs root";
    const PortLink link;
    auto line = NewLine();
    link.PointAt(*line);
    testing_support::PointAt(t.line, link.Name());
    t.session.StartRecord();
    const auto heardAndGone = [&](bool answers) {
        ASSERT_TRUE(t.TickUntil([&] { return !line->PortClosed(); }));
        if (answers) line->Send(Reply(" 000.51"));
        const std::string reading = answers ? " 000.51" : "";
        ASSERT_TRUE(t.TickUntil([&] {
            const std::vector<std::string> readings = t.Readings();
            return !readings.empty() && readings.back() == reading;
        }));
        line.reset();
        ASSERT_TRUE(t.TickUntil([&] { return t.steps.last != ""; }));
        t.TickAndReport();
        line = NewLine();
        link.PointAt(*line);
    };
    for (const bool answers : {true, false, false, true})
        heardAndGone(answers);
}

INSTANTIATE_TEST_SUITE_P(
    Meters, MeterLines,
    ::testing::Values(
        // The reply to each query goes on arriving after the next sample's read.
        MeterLineCase{"StraddlingReplies",
                      [](MeterLineTest& t) {
                          t.StartFromThePty();
                          for (const char* bytes :
                               {"AB 000.51CDEF\r", "AB 000.5", "2CDEF\rAB 000.5", "3CDEF\rAB 0"})
                              t.SampleAfter(bytes);
                      },
                      [](const MeterLineTest& t) {
                          ExpectReadings(t, {" 000.51", "", " 000.52", " 000.53"});
                      }},
        // The first reply is cut inside its reading before any line end has shown: the piece
        // is no reading, and stays to be read whole with its rest.
        MeterLineCase{"FirstReplyStraddles",
                      [](MeterLineTest& t) {
                          t.StartFromThePty();
                          for (const char* bytes : {"AB 000.5", "1CDEF\rAB 000.5", "2CDEF\r"})
                              t.SampleAfter(bytes);
                      },
                      [](const MeterLineTest& t) {
                          ExpectReadings(t, {"", " 000.51", " 000.52"});
                      }},
        // The first reply is cut after its reading before any line end has shown: the rest of
        // it is no reply.
        MeterLineCase{"FirstReplyCutAfterItsReading",
                      [](MeterLineTest& t) {
                          t.StartFromThePty();
                          for (const char* bytes : {"AB 000.51C", "DEF\rAB 000.5", "2CDEF\r"})
                              t.SampleAfter(bytes);
                      },
                      [](const MeterLineTest& t) {
                          ExpectReadings(t, {" 000.51", "", " 000.52"});
                      }},
        // A late reply arrives together with the next one.
        MeterLineCase{"GluedReplies",
                      [](MeterLineTest& t) {
                          t.StartFromThePty();
                          t.SampleAfter(Reply(" 000.50") + Reply(" 000.75"));
                          t.SampleAfter(Reply(" 000.76"));
                      },
                      [](const MeterLineTest& t) {
                          ExpectReadings(t, {" 000.75", " 000.76"});
                      }},
        // A meter without line ends is read as it comes, as ever.
        MeterLineCase{"NoLineEnd",
                      [](MeterLineTest& t) {
                          t.StartFromThePty();
                          t.SampleAfter("AB 000.51CDEF");
                          t.SampleAfter("AB 000.52CDEF");
                      },
                      [](const MeterLineTest& t) {
                          ExpectReadings(t, {" 000.51", " 000.52"});
                      }},
        // 420 ms before each reply, 117 ms to send it at 1200 bit/s: longer than the tick.
        MeterLineCase{"SlowMeter",
                      [](MeterLineTest& t) {
                          t.SampleAsRepliesBegin({"--delay", "420"}, 10);
                      },
                      [](const MeterLineTest& t) {
                          const std::vector<std::string> readings = t.Readings();
                          ASSERT_EQ(readings.size(), 10u);
                          for (std::size_t i = 2; i < readings.size(); ++i)
                              EXPECT_EQ(readings[i], " 012.34") << "sample " << i;
                          EXPECT_TRUE(t.reports.isEmpty());
                      }},
        // The meter's side reads nothing and the line is full: a timer's ticks go on, and every
        // sample is taken with its write failed.
        MeterLineCase{"BlockedReader",
                      [](MeterLineTest& t) {
                          t.ConnectMeter();
                          t.session.StartRecord();
                          FillTowardsTheMeter(t.meter.Name());
                          QTimer timer;
                          QObject::connect(&timer, &QTimer::timeout, [&t] { t.session.Tick(); });
                          timer.start(500);
                          EXPECT_TRUE(QTest::qWaitFor([&] { return t.Readings().size() >= 4; },
                                                      testing_support::kPatienceMs));
                      },
                      [](const MeterLineTest& t) {
                          EXPECT_EQ(t.steps.last, "In WriteFile");
                          EXPECT_EQ(t.Readings().back(), "");
                          EXPECT_EQ(t.session.Mesure, "1");
                          EXPECT_TRUE(t.reports.isEmpty());
                      }},
        MeterLineCase{"LostTwiceWhileOtherLinesTookItsName", LoseTheMeterTwice,
                      [](const MeterLineTest& t) {
                          const QString lost = app::LineLostText(t.line.Settings().portName);
                          EXPECT_EQ(t.reports.size(), 2);
                          EXPECT_EQ(t.reports.count(lost), t.reports.size());
                      }}),
    testing_support::CaseName());

}  // namespace
