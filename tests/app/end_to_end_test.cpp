// A real record from the simulated meter on a pseudo-terminal, with the real 500 ms timer:
// record, stop, save, load and replay.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/error_report.h"
#include "app/program_windows.h"
#include "core/text_conversion.h"
#include "session/clock.h"
#include "support/counting_beeper.h"
#include "support/meter_sim_process.h"
#include "support/patience.h"
#include "support/port_setup.h"
#include "support/qt_file_bytes.h"
#include "support/scripted_dialogs.h"

namespace {

using testing_support::MeterSimProcess;

std::vector<std::string> SampleLines(const core::RecordLog& log) {
    std::vector<std::string> samples;
    for (int i = 0; i < log.Count(); ++i) {
        const std::string line = log.Strings(i);
        if (line.find(',') != std::string::npos && line.find('@') == std::string::npos)
            samples.push_back(line);
    }
    return samples;
}

TEST(EndToEnd, RecordsFromTheMeterSavesLoadsAndReplays) {
    // The meter answers a while after each query, as a meter does, so that the tick that asked
    // has read the line before the answer comes, however long the machine keeps it waiting.
    MeterSimProcess meter({"--wave", "constant:12.34", "--delay", "100"});
    ASSERT_TRUE(meter.PortName().starts_with("pts/")) << meter.PortName();
    app::ErrorReport report;
    app::SystemClock clock;  // the real timer's ticks are timed
    testing_support::CountingBeeper beeper;
    testing_support::ScriptedDialogs dialogs;
    app::ProgramWindows windows(report, clock, beeper, dialogs);
    TForm1& form1 = windows.form1;
    TForm2& form2 = windows.Form2();
    QStringList reports;
    report.SetPresenter([&](const QString& t) { reports.append(t); });
    testing_support::PointAt(form2, meter.PortName());
    form1.Range->setText(QStringLiteral("100"));
    form1.findChild<QWidget*>(QStringLiteral("TimeScale0"))->setProperty("checked", true);
    ASSERT_EQ(form1.Session().TimeFull, "1800");

    // Ten ticks of the real timer, five seconds' worth.
    form1.StartRecordClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return SampleLines(form1.Session().DataStock).size() >= 10; },
                                testing_support::kPatienceMs));
    form1.StartRecordClick();
    report.SetPresenter(nullptr);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(form2.ERROR_MESS->text(), QString());

    const std::vector<std::string> samples = SampleLines(form1.Session().DataStock);
    ASSERT_GE(samples.size(), 8u);
    ASSERT_LE(samples.size(), 11u);
    // The first read finds nothing yet; every later one the answer to the query before it.
    EXPECT_EQ(samples[0].substr(samples[0].find(',')), ",");
    std::int32_t previous = core::StrToInt(samples[0].substr(0, samples[0].find(',')));
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const std::size_t comma = samples[i].find(',');
        EXPECT_EQ(samples[i].substr(comma + 1), " 012.34") << samples[i];
        const std::int32_t ticks = core::StrToInt(samples[i].substr(0, comma));
        EXPECT_NEAR(ticks - previous, 500, 200) << samples[i];
        previous = ticks;
    }
    EXPECT_EQ(form1.Session().DataStock.Strings(form1.Session().DataStock.Count() - 1), "$");
    EXPECT_EQ(form1.Y_Value->text(), QStringLiteral("12.340"));

    // The trace climbs from the origin to 12.34 % (row 315) in the first columns.
    EXPECT_EQ(form1.Session().Chart().Pixel(0, 340), core::Rgb(0, 0, 0));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("record.dat"));
    dialogs.exec = [&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(path);
        return true;
    };
    form1.SaveDataClick();
    EXPECT_EQ(testing_support::ReadBytes(path), form1.Session().DataStock.Text());

    form1.NewRecordClick();
    form1.ReadDataClick();
    EXPECT_EQ(form1.Session().DataStock.IndexOf("@"), 7);
    form1.Session().ReplayLog();
    EXPECT_EQ(form1.Session().PenColorIndex(), 1);
    EXPECT_EQ(form1.Session().Chart().Pixel(0, 340), core::Rgb(255, 0, 0));
}

}  // namespace
