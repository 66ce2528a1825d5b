// A record of each meter chosen in the settings window, from meter-sim: the reading each sample
// takes, and Recieve_Mess showing the last reply as text or the last chip frame in hex.

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "core/meters/meter_profile.h"
#include "recorder_fixture.h"
#include "support/case_name.h"
#include "support/meter_sim_process.h"
#include "support/patience.h"

namespace {

using testing_support::MeterSimProcess;

enum class Way { kSerial, kLan };

struct RunCase {
    const char* name;
    QString caption;
    std::vector<std::string> sim;  // meter-sim's arguments besides the wave
    Way way;
    std::string reading;  // as the tick takes it
    QString shown;        // a text reply as Recieve_Mess shows it; empty for a chip's frame
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class MeterWindowRunTest : public testing_support::RecorderTest,
                           public ::testing::WithParamInterface<RunCase> {
protected:
    void ChooseMeter(const QString& caption) {
        form2->Meter->setCurrentIndex(form2->Meter->findText(caption));
        form2->MeterChange();
    }

    // A pseudo-terminal carries 8 data bits and no parity only; the LAN takes the host and port.
    void PointAtSim(const MeterSimProcess& sim, Way way) {
        if (way == Way::kLan) {
            form2->Host->setText(QStringLiteral("127.0.0.1"));
            form2->TcpPort->setText(QString::fromStdString(sim.PortName()));
            return;
        }
        testing_support::PointAt(*form2, sim.PortName());
        form2->Parity->setCurrentText(QStringLiteral("0"));
    }

    // Samples once a second, as the default time span does, until a sample takes the reading
    // and, for a text reply, shows it: the first samples may take a reply still arriving.
    bool SampleUntilShown(const RunCase& c) {
        return QTest::qWaitFor(
            [&] {
                TickAfter(500);
                return form1->Session().VoltageValue == c.reading &&
                       (c.shown.isEmpty() || form2->Recieve_Mess->text() == c.shown);
            },
            testing_support::kPatienceMs);
    }
};

TEST_P(MeterWindowRunTest, SamplesTheMeterAndShowsItsLastReply) {
    const RunCase& c = GetParam();
    std::vector<std::string> args = c.sim;
    args.insert(args.end(), {"--wave", "constant:12.34"});
    const MeterSimProcess sim(args);
    ASSERT_FALSE(sim.PortName().empty());
    ChooseMeter(c.caption);
    PointAtSim(sim, c.way);
    form1->StartRecordClick();
    ASSERT_TRUE(SampleUntilShown(c))
        << form1->Session().VoltageValue << " / " << form2->Recieve_Mess->text().toStdString()
        << " / " << form2->ERROR_MESS->text().toStdString();

    const QString shown = form2->Recieve_Mess->text();
    const core::MeterProfile& profile = form2->Line().Meter();
    if (profile.framing == core::Framing::kChipFrame) {
        static const QRegularExpression kHexFrame(
            QStringLiteral("^([0-9A-F]{2} ){13}[0-9A-F]{2}$"));
        ASSERT_TRUE(kHexFrame.match(shown).hasMatch()) << shown.toStdString();
        const QByteArray frame = QByteArray::fromHex(shown.toLatin1());
        const auto found = profile.newestFrame(std::string_view(frame.constData(), frame.size()));
        ASSERT_TRUE(found.has_value()) << shown.toStdString();
        EXPECT_EQ(found->start, 0u);
    }
    form1->StartRecordClick();
}

INSTANTIATE_TEST_SUITE_P(
    Meters, MeterWindowRunTest,
    ::testing::Values(
        RunCase{"Standard", "標準", {"--delay", "100"}, Way::kSerial, " 012.34", "DC 012.34 mV \r"},
        RunCase{
            "Scpi", "SCPI", {"--protocol", "scpi"}, Way::kSerial, " 12.340", "+1.23400000E-02\n"},
        RunCase{"ScpiLan",
                "SCPI (LAN)",
                {"--protocol", "scpi", "--listen", "0"},
                Way::kLan,
                " 12.340",
                "+1.23400000E-02\n"},
        RunCase{"Fs9721", "FS9721", {"--protocol", "fs9721"}, Way::kSerial, " 12.300", ""},
        RunCase{"Fs9922", "FS9922", {"--protocol", "fs9922"}, Way::kSerial, " 12.300", ""},
        RunCase{"Es51922", "ES51922", {"--protocol", "es51922"}, Way::kSerial, " 12.340", ""}),
    testing_support::CaseName());

}  // namespace
