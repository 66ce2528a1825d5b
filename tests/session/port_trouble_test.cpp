// Port trouble in a record reaches the error report once per start, resume or loss, naming the
// port and the step, while sampling goes on with empty readings.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <ostream>

#include "session/port_watch.h"
#include "session_fixture.h"
#include "support/case_name.h"
#include "support/port_name.h"

namespace {

using testing_support::SessionTest;

class PortTroubleTest : public SessionTest {
public:
    PortTroubleTest() { ChooseTimeSpan(0); }

    using SessionTest::ConnectMeter;
    using SessionTest::line;
    using SessionTest::session;

    // Sampling ticks, each followed by the events it leaves, so that a report of every tick
    // would show as one report per tick.
    void SampleTicks(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            TickAfter(500);
            QCoreApplication::processEvents();
        }
    }

    QString PtyName() const { return testing_support::NameOf(meter); }
};

struct OpenTroubleCase {
    const char* name;
    std::function<void(PortTroubleTest&)> startRecord;
    std::function<QString(const PortTroubleTest&)> report;

    friend void PrintTo(const OpenTroubleCase& c, std::ostream* os) { *os << c.name; }
};

class OpenTrouble : public PortTroubleTest,
                    public ::testing::WithParamInterface<OpenTroubleCase> {};

TEST_P(OpenTrouble, IsReportedOnceAndSamplingGoesOn) {
    GetParam().startRecord(*this);
    const int lines = session.DataStock.Count();
    SampleTicks(4);
    EXPECT_EQ(reports, QStringList{GetParam().report(*this)});
    EXPECT_EQ(session.Mesure, "1");
    EXPECT_EQ(session.DataStock.Count(), lines + 4);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, OpenTrouble,
    ::testing::Values(
        OpenTroubleCase{"StartOnTheDefaultPort",
                        [](PortTroubleTest& t) { t.session.StartRecord(); },
                        [](const PortTroubleTest&) {
                            return app::OpenTroubleText("COM1", "In CreateFile", false);
                        }},
        OpenTroubleCase{"FreshStartWithRefusedSettings",
                        [](PortTroubleTest& t) {
                            t.line.SetPortName(t.PtyName());
                            t.session.Overwrite(false);
                            t.session.StartRecord();
                        },
                        [](const PortTroubleTest& t) {
                            return app::OpenTroubleText(t.PtyName(), "In SetCommState", true);
                        }},
        OpenTroubleCase{"ResumeOnAMistypedPort",
                        [](PortTroubleTest& t) {
                            t.ConnectMeter();
                            t.session.Overwrite(false);
                            t.session.StartRecord();
                            t.SampleTicks(1);
                            t.session.StartRecord();
                            t.line.SetPortName(QStringLiteral("pts/x"));
                            t.session.StartRecord();
                        },
                        [](const PortTroubleTest&) {
                            return app::OpenTroubleText("pts/x", "In CreateFile", false);
                        }},
        OpenTroubleCase{"StartOnALanPortPastTheLastOne",
                        [](PortTroubleTest& t) {
                            t.line.SetLan(true);
                            t.line.SetHost(QStringLiteral("127.0.0.1"));
                            t.line.SetTcpPort(QStringLiteral("99999"));
                            t.session.StartRecord();
                        },
                        [](const PortTroubleTest&) {
                            return app::OpenTroubleText("127.0.0.1:99999", "In CreateFile", false);
                        }}),
    testing_support::CaseName());

TEST_F(PortTroubleTest, LostLineIsReportedOncePerLoss) {
    ConnectMeter();
    // Holds the pts number, so that no other pseudo-terminal takes the name while it is down.
    const auto holdsTheName = testing_support::WatchPort(meter.Name());
    session.StartRecord();
    SampleTicks(1);
    meter.Close();
    const int lines = session.DataStock.Count();
    SampleTicks(6);
    EXPECT_EQ(reports, QStringList{app::LineLostText(PtyName())});
    EXPECT_EQ(steps.last, "In ReadFile");
    EXPECT_EQ(session.DataStock.Count(), lines + 6);
    EXPECT_TRUE(session.DataStock.Strings(session.DataStock.Count() - 1).ends_with(","));
}

}  // namespace
