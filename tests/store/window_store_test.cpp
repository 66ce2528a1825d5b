// The program's windows with a store named in the settings file: the record's samples reach the
// store, a server lost in the middle of the record is reported once and its return once, the
// ticks go on while the outbox is locked, and the end of the program sends what is left.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "app/program.h"
#include "app/store_link.h"
#include "app/store_setup.h"
#include "recorder_run.h"
#include "store/outbox_database.h"
#include "store_fixture.h"
#include "support/counting_beeper.h"
#include "support/manual_clock.h"
#include "support/meter_sim_process.h"
#include "support/patience.h"
#include "support/scripted_dialogs.h"

namespace store_testing {
namespace {

// The settings file naming the store, and a state folder for the outbox and the journal, for
// the test's time.
class StoreSettings {
public:
    explicit StoreSettings(const std::string& url) {
        setenv("XDG_STATE_HOME", state_.path().toUtf8().constData(), 1);
        QSettings settings(QStringLiteral("record"), QStringLiteral("record"));
        settings.setValue(app::kStoreUrlKey, QString::fromStdString(url));
        settings.setValue(app::kStoreBenchKey, QStringLiteral("window-bench"));
    }
    ~StoreSettings() {
        QSettings(QStringLiteral("record"), QStringLiteral("record"))
            .remove(QStringLiteral("store"));
        unsetenv("XDG_STATE_HOME");
    }

private:
    QTemporaryDir state_;
};

class WindowStoreTest : public StoreTest {
protected:
    WindowStoreTest() {
        report.SetPresenter([this](const QString& text) { reports << text; });
        TForm1& form1 = program.windows.form1;
        form1.Timer1->stop();
        program.windows.line.SetPortName(QString::fromStdString(meter.PortName()));
        program.windows.line.SetByteSize(QStringLiteral("8"));
        form1.Range->setText(QString::fromLatin1(kRange));
        form1.TimeScaleClick(0);  // a sample every tick
    }

    // Ticks, as the timer would, until the condition holds (kPatience at the most).
    bool TickUntil(const std::function<bool()>& condition) {
        return QTest::qWaitFor(
            [&] {
                clock.Advance(500);
                program.windows.form1.Timer1Timer();
                return condition();
            },
            testing_support::kPatienceMs);
    }

    int Reported(const QString& text) const {
        return static_cast<int>(reports.count(app::ReportText(text)));
    }

    std::int64_t Stored() { return StoredCount(server_.Url(), "window-bench"); }

    StoreSettings settings{server_.Url()};
    testing_support::MeterSimProcess meter{{"--wave", kWave}};
    app::ErrorReport report;
    testing_support::ManualClock clock;
    testing_support::CountingBeeper beeper;
    testing_support::ScriptedDialogs dialogs;
    app::Program program{report, clock, beeper, dialogs};
    QStringList reports;
};

TEST_F(WindowStoreTest, SamplesReachTheStoreAndALostServerIsReportedOnceAndItsReturnOnce) {
    ASSERT_NE(program.store, nullptr) << reports.join('\n').toStdString();
    TForm1& form1 = program.windows.form1;
    form1.StartRecordClick();
    ASSERT_TRUE(TickUntil([&] { return Stored() >= 3; }));

    server_.Stop();
    ASSERT_TRUE(TickUntil([&] { return Reported(app::StoreLostText()) > 0; }))
        << reports.join('\n').toStdString();
    for (int tick = 0; tick < 6; ++tick)
        TickUntil([] { return true; });
    server_.Start();
    ASSERT_TRUE(TickUntil([&] { return Reported(app::StoreBackText()) > 0; }))
        << reports.join('\n').toStdString();
    form1.StartRecordClick();
    program.End();

    const std::string log = folder_ / "record.dat";
    form1.Session().DataStock.SaveToFile(log);
    EXPECT_EQ(StoreSamples(server_.Url(), "window-bench"), FileSamples(log));
    EXPECT_EQ(StoredEvents(server_.Url(), "window-bench"), std::vector<std::string>{"stop"});
    EXPECT_EQ(Reported(app::StoreLostText()), 1) << reports.join('\n').toStdString();
    EXPECT_EQ(Reported(app::StoreBackText()), 1) << reports.join('\n').toStdString();
}

// Another connection holds the outbox's write lock while the record takes samples: every tick
// comes back and nothing reaches the file meanwhile; once the lock goes, every sample follows,
// in order, with none missing. The server is away meanwhile, so that the outbox only grows.
TEST_F(WindowStoreTest, TicksGoOnWhileTheOutboxIsLockedAndEverySampleFollowsAfter) {
    ASSERT_NE(program.store, nullptr) << reports.join('\n').toStdString();
    const std::string outbox = store::DefaultOutboxPath();
    TForm1& form1 = program.windows.form1;
    server_.Stop();
    form1.StartRecordClick();
    ASSERT_TRUE(TickUntil([&] { return Unsent(outbox) >= 2; }));
    {
        QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "lock");
        lock.setDatabaseName(QString::fromStdString(outbox));
        ASSERT_TRUE(lock.open());
        QSqlQuery take(lock);
        ASSERT_TRUE(take.exec(QStringLiteral("BEGIN IMMEDIATE")));
        const std::uint64_t held = Unsent(outbox);
        const int before = form1.Session().DataStock.Count();
        ASSERT_TRUE(TickUntil([&] { return form1.Session().DataStock.Count() >= before + 5; }));
        EXPECT_EQ(Unsent(outbox), held);
        ASSERT_TRUE(take.exec(QStringLiteral("ROLLBACK")));
        take = QSqlQuery();
        lock.close();
    }
    QSqlDatabase::removeDatabase("lock");
    server_.Start();
    form1.StartRecordClick();
    program.End();

    const std::string log = folder_ / "record.dat";
    form1.Session().DataStock.SaveToFile(log);
    EXPECT_EQ(StoreSamples(server_.Url(), "window-bench"), FileSamples(log));
    EXPECT_EQ(StoredEvents(server_.Url(), "window-bench"), std::vector<std::string>{"stop"});
}

// With no store in the settings file the windows make none: no outbox appears beside the
// journal, whatever the record does.
TEST(WindowWithoutStoreTest, MakesNoStoreAndNoOutbox) {
    const QTemporaryDir state;
    setenv("XDG_STATE_HOME", state.path().toUtf8().constData(), 1);
    {
        testing_support::MeterSimProcess meter({"--wave", kWave});
        app::ErrorReport report;
        testing_support::ManualClock clock;
        testing_support::CountingBeeper beeper;
        testing_support::ScriptedDialogs dialogs;
        app::Program program{report, clock, beeper, dialogs};
        EXPECT_EQ(program.store, nullptr);
        TForm1& form1 = program.windows.form1;
        form1.Timer1->stop();
        program.windows.line.SetPortName(QString::fromStdString(meter.PortName()));
        program.windows.line.SetByteSize(QStringLiteral("8"));
        form1.StartRecordClick();
        for (int tick = 0; tick < 3; ++tick) {
            clock.Advance(500);
            form1.Timer1Timer();
        }
        form1.StartRecordClick();
        program.End();
        EXPECT_EQ(form1.Session().Mesure, "0");
    }
    unsetenv("XDG_STATE_HOME");
    EXPECT_FALSE(QFileInfo::exists(state.filePath(QStringLiteral("record/outbox.sqlite"))));
}

}  // namespace
}  // namespace store_testing
