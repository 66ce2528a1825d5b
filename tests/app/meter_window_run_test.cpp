// A record of each meter chosen in the settings window, from meter-sim or the acquisition tool's
// demo device: the reading each sample takes, and Recieve_Mess showing the last reply as text or
// the last chip frame in hex; and the tool missing from the PATH, told once at the record's start.

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "core/meters/meter_profile.h"
#include "recorder_fixture.h"
#include "session/sigrok_command.h"
#include "support/case_name.h"
#include "support/empty_path.h"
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
    // The choice goes to the settings file; the windows of the tests after start on none.
    ~MeterWindowRunTest() override { app::SettingsFile().remove(QStringLiteral("meter")); }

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

// --- a meter the acquisition tool reads ---

class SigrokWindowRunTest : public testing_support::RecorderTest {
protected:
    // The choice goes to the settings file; the windows of the tests after start on none.
    ~SigrokWindowRunTest() override { app::SettingsFile().remove(QStringLiteral("meter")); }

    // The tool's demo device, narrowed to one analog channel at ten samples a second: a square
    // wave between -10 V and +10 V. The port field is left as the window starts.
    void ChooseDemo() {
        form2->Meter->setCurrentIndex(form2->Meter->findText(QStringLiteral("sigrok")));
        form2->MeterChange();
        QTest::keyClicks(form2->SigrokDriver,
                         QStringLiteral("demo:analog_channels=1:logic_channels=0"));
        form2->Line().SetSetupLines({QStringLiteral("samplerate=10")});
    }

    // Samples once a second until a sample has taken this reading.
    bool SampleUntil(const std::string& reading) {
        return QTest::qWaitFor(
            [&] {
                TickAfter(500);
                return form1->Session().VoltageValue == reading;
            },
            testing_support::kPatienceMs);
    }
};

TEST_F(SigrokWindowRunTest, TheDemoDeviceChosenInTheWindowIsSampled) {
    ChooseDemo();
    form1->StartRecordClick();
    for (const std::string reading : {"-10000.", " 10000.", "-10000."})
        ASSERT_TRUE(SampleUntil(reading)) << reading << ": " << form1->Session().VoltageValue
                                          << " / " << form2->Recieve_Mess->text().toStdString()
                                          << " / " << form2->ERROR_MESS->text().toStdString();
    static const QRegularExpression kAnalogLine(QStringLiteral("^A0: -?10\\.0000 V DC\n$"));
    EXPECT_TRUE(kAnalogLine.match(form2->Recieve_Mess->text()).hasMatch())
        << form2->Recieve_Mess->text().toStdString();
    EXPECT_EQ(form2->ERROR_MESS->text(), QString());
    form1->StartRecordClick();
    EXPECT_EQ(reports, QStringList());
}

// The record goes on without readings; the line's attempts to open again add no report.
TEST_F(SigrokWindowRunTest, AMissingToolIsToldOnceAtTheRecordsStart) {
    const testing_support::EmptyPath nothingFound;
    ChooseDemo();
    const QString missing = app::MissingProgramText(QStringLiteral("sigrok-cli"));
    EXPECT_EQ(form2->ERROR_MESS->text(), missing);
    EXPECT_EQ(form2->ERROR_MESS->cursorPosition(), 0);
    form1->StartRecordClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, testing_support::kPatienceMs));
    for (int tick = 0; tick < 6; ++tick) {
        TickAfter(500);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(reports, QStringList({missing + u'.'}));
    EXPECT_EQ(form2->ERROR_MESS->text(), missing);
    EXPECT_EQ(form2->ERROR_MESS->cursorPosition(), 0);
    form1->StartRecordClick();
}

}  // namespace
