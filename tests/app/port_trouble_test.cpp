// Port trouble in a record reaches the error report once per start, resume or loss, naming the
// port and the step, while sampling goes on with empty readings.

#include <QCoreApplication>
#include <QLineEdit>
#include <functional>
#include <ostream>

#include "recorder_fixture.h"
#include "session/port_watch.h"
#include "support/case_name.h"

namespace {

using testing_support::RecorderTest;

class PortTroubleTest : public RecorderTest {
public:
    PortTroubleTest() { ChooseTimeSpan(0); }

    using RecorderTest::ConnectMeter;
    using RecorderTest::form1;
    using RecorderTest::form2;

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
    const int lines = form1->DataStock.Count();
    SampleTicks(4);
    EXPECT_EQ(reports, QStringList{GetParam().report(*this)});
    EXPECT_EQ(form1->Mesure, "1");
    EXPECT_EQ(form1->DataStock.Count(), lines + 4);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, OpenTrouble,
    ::testing::Values(OpenTroubleCase{"StartOnTheDefaultPort",
                                      [](PortTroubleTest& t) { t.form1->StartRecordClick(); },
                                      [](const PortTroubleTest&) {
                                          return app::OpenTroubleText("COM1", "In CreateFile",
                                                                      false);
                                      }},
                      OpenTroubleCase{"FreshStartWithRefusedSettings",
                                      [](PortTroubleTest& t) {
                                          t.form2->PortName->setText(t.PtyName());
                                          t.form1->OverWrite->click();
                                          t.form1->StartRecordClick();
                                      },
                                      [](const PortTroubleTest& t) {
                                          return app::OpenTroubleText(t.PtyName(),
                                                                      "In SetCommState", true);
                                      }},
                      OpenTroubleCase{"ResumeOnAMistypedPort",
                                      [](PortTroubleTest& t) {
                                          t.ConnectMeter();
                                          t.form1->OverWrite->click();
                                          t.form1->StartRecordClick();
                                          t.SampleTicks(1);
                                          t.form1->StartRecordClick();
                                          t.form2->PortName->setText("pts/x");
                                          t.form1->StartRecordClick();
                                      },
                                      [](const PortTroubleTest&) {
                                          return app::OpenTroubleText("pts/x", "In CreateFile",
                                                                      false);
                                      }}),
    testing_support::CaseName());

TEST_F(PortTroubleTest, LostLineIsReportedOncePerLoss) {
    ConnectMeter();
    // Holds the pts number, so that no other pseudo-terminal takes the name while it is down.
    const auto holdsTheName = testing_support::WatchPort(meter.Name());
    form1->StartRecordClick();
    SampleTicks(1);
    meter.Close();
    const int lines = form1->DataStock.Count();
    SampleTicks(6);
    EXPECT_EQ(reports, QStringList{app::LineLostText(PtyName())});
    EXPECT_EQ(form2->ERROR_MESS->text(), "In ReadFile");
    EXPECT_EQ(form1->DataStock.Count(), lines + 6);
    EXPECT_TRUE(form1->DataStock.Strings(form1->DataStock.Count() - 1).ends_with(","));
}

}  // namespace
