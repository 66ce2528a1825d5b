// Cost of one sampling tick while recording at "30分", where every tick samples: the query goes
// out, the read takes what has come, the reading is converted and shown, a segment is drawn and
// the sample line is logged. Against a meter that never answers and one that floods the line
// with replies as fast as the line takes them, and with the line gone (the meter vanished
// mid-record, so that every other tick tries the port again), and against a meter of each
// other profile, asked or streaming on its own. The window is shown, so each
// tick's time includes the repaint and port events it leads to, as the event loop runs them
// between ticks. The silent meter runs once more with the crash journal following the log, in a
// fresh state folder on the machine's disk, and once more with the lab's store on as well: each
// sample also written to the outbox there, and sent on by the uploader to a server of the run's
// own.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/beeper.h"
#include "app/dialogs.h"
#include "app/error_report.h"
#include "app/program_windows.h"
#include "app/recorder.h"
#include "app/set_rs.h"
#include "app/store_link.h"
#include "core/journal.h"
#include "qt_benchmark_main.h"
#include "session/meter_choice.h"
#include "support/cpu_time.h"
#include "support/manual_clock.h"
#include "support/meter_sim_process.h"
#include "support/pg_server.h"
#include "support/port_setup.h"

namespace {

// 25 minutes of samples, inside the 1800 s span of "30分".
constexpr int kTicks = 3000;
constexpr int kWarmUpTicks = 20;
// What one tick may take.
constexpr double kBudgetSeconds = 0.002;

std::size_t HeapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

using Clock = std::chrono::steady_clock;

using testing_support::ProcessCpuSeconds;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

struct TickTime {
    double handler;
    double events;
    double Total() const { return handler + events; }
};

// The main window recording at "30分" from the meter of that profile on port, its ticks driven
// one by one on a settable clock, with or without a crash journal, and with the store at storeUrl
// when one is given.
class RecordingWindow {
public:
    RecordingWindow(app::ErrorReport& report, const std::string& port, bool journal,
                    const QString& meter = QStringLiteral("standard"),
                    const std::string& storeUrl = {})
        : windows_(report, clock_, beeper_, dialogs_) {
        if (!storeUrl.empty())
            store_ = std::make_unique<app::StoreLink>(
                report, form1_.Session(), store::MakeStoreConfig(storeUrl, "bench-tick"),
                state_.path().toStdString() + "/record/outbox.sqlite");
        if (journal) {
            journal_ = std::make_unique<core::Journal>(
                state_.path().toStdString() + "/record",
                [this](const std::string&) { journalFailed_ = true; });
            form1_.Session().DataStock.SetObserver(journal_.get());
        }
        form1_.Timer1->stop();
        testing_support::PointAt(form2_, port);
        if (meter != QLatin1String("standard")) {
            app::ApplyProfileDefaults(windows_.line, meter);
            // A pseudo-terminal carries 8 data bits and no parity only.
            windows_.line.SetByteSize(QStringLiteral("8"));
            windows_.line.SetParity(QStringLiteral("0"));
        }
        form1_.Range->setText(QStringLiteral("100"));
        form1_.findChild<QRadioButton*>(QStringLiteral("TimeScale0"))->setChecked(true);
        form1_.show();
        QCoreApplication::processEvents();
        form1_.StartRecordClick();
    }

    ~RecordingWindow() { form1_.Session().DataStock.SetObserver(nullptr); }

    bool Ready() const { return form1_.Session().TimeFull == "1800" && PortOpen() && Recording(); }
    // Everything the journal was given is on disk, and it never failed.
    bool JournalWritten() {
        if (journal_) journal_->Flush();
        return !journalFailed_;
    }
    // The store, when on, has every row the ticks wrote.
    bool StoreSent() { return !store_ || store_->Drain(); }
    bool PortOpen() const { return form2_.ERROR_MESS->text().isEmpty(); }
    bool Recording() const { return form1_.Session().Mesure == "1"; }
    bool GotReply() const { return !form2_.ReceivedText().empty(); }
    bool LineDown() const { return form2_.ERROR_MESS->text() == QStringLiteral("In ReadFile"); }
    int LoggedLines() const { return form1_.Session().DataStock.Count(); }

    // The share of one core the program takes over wallMs of real time with a tick every
    // 500 ms, the event loop running in between.
    double CpuShareWithTicks(int wallMs) {
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [this] { TimedTick(); });
        ticks.start(500);
        QEventLoop loop;
        QTimer::singleShot(wallMs, &loop, &QEventLoop::quit);
        const double cpuBefore = ProcessCpuSeconds();
        loop.exec();
        return (ProcessCpuSeconds() - cpuBefore) / (wallMs / 1000.0);
    }

    // One tick half a second after the last, then the events it leaves (the repaint, the
    // port's notifications); both times in seconds.
    TickTime TimedTick() {
        clock_.Advance(500);
        const auto start = Clock::now();
        form1_.Timer1Timer();
        const auto handled = Clock::now();
        QCoreApplication::processEvents();
        return {Seconds(handled - start), Seconds(Clock::now() - handled)};
    }

private:
    QTemporaryDir state_;  // the state folder of the run's own, removed with its journals
    std::unique_ptr<core::Journal> journal_;
    std::atomic<bool> journalFailed_ = false;
    testing_support::ManualClock clock_{1'000'000};
    app::SystemBeeper beeper_;
    app::SystemDialogs dialogs_;
    app::ProgramWindows windows_;
    TForm1& form1_ = windows_.form1;
    TForm2& form2_ = windows_.Form2();
    // Last: it stops listening to the record before the windows go.
    std::unique_ptr<app::StoreLink> store_;
};

// Time: one tick. Counters: its mean and max, the largest times of the handler and of the
// events after it, the ticks over the 2 ms budget, the ticks that found a reply, and the heap the
// run left held (what the port buffered and the log grew by).
void BM_TickAt30Minutes(benchmark::State& state, std::vector<std::string> meterArguments,
                        bool journal, const char* profile = "standard", bool store = false) {
    testing_support::MeterSimProcess meter(meterArguments);
    if (meter.PortName().empty()) {
        state.SkipWithError("meter-sim did not start");
        return;
    }
    std::unique_ptr<testing_support::PgServer> server;
    if (store) server = std::make_unique<testing_support::PgServer>();
    app::ErrorReport report;
    RecordingWindow window(report, meter.PortName(), journal, QString::fromLatin1(profile),
                           server ? server->Url() : std::string());
    if (!window.Ready()) {
        state.SkipWithError("recording did not start");
        return;
    }
    // The first ticks of a run pay for first paints and first page faults; kept out of the
    // figures, so that runs compare alike whichever goes first.
    for (int i = 0; i < kWarmUpTicks; ++i)
        window.TimedTick();
    const int linesBefore = window.LoggedLines();
    const std::size_t heapBefore = HeapInUse();
    double total = 0, longest = 0, longestHandler = 0, longestEvents = 0;
    int replies = 0, overBudget = 0;
    for (auto _ : state) {
        const TickTime tick = window.TimedTick();
        state.SetIterationTime(tick.Total());
        total += tick.Total();
        longest = std::max(longest, tick.Total());
        longestHandler = std::max(longestHandler, tick.handler);
        longestEvents = std::max(longestEvents, tick.events);
        replies += window.GotReply();
        overBudget += tick.Total() > kBudgetSeconds;
    }
    if (!window.Recording() || !window.PortOpen() || window.LoggedLines() != linesBefore + kTicks)
        state.SkipWithError("a tick did not sample");
    if (!window.JournalWritten()) state.SkipWithError("the journal could not be written");
    if (!window.StoreSent()) state.SkipWithError("the store did not get every sample");
    state.counters["mean_ms"] = 1000 * total / static_cast<double>(state.iterations());
    state.counters["max_ms"] = 1000 * longest;
    state.counters["handler_max_ms"] = 1000 * longestHandler;
    state.counters["events_max_ms"] = 1000 * longestEvents;
    state.counters["over_2ms"] = overBudget;
    state.counters["replies"] = replies;
    state.counters["heap_growth_kB"] =
        (static_cast<double>(HeapInUse()) - static_cast<double>(heapBefore)) / 1024;
}
BENCHMARK_CAPTURE(BM_TickAt30Minutes, silent, std::vector<std::string>{"--fault", "silent"}, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTicks);
BENCHMARK_CAPTURE(BM_TickAt30Minutes, silent_journal, std::vector<std::string>{"--fault", "silent"},
                  true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTicks);
BENCHMARK_CAPTURE(BM_TickAt30Minutes, silent_journal_store,
                  std::vector<std::string>{"--fault", "silent"}, true, "standard", true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTicks);
BENCHMARK_CAPTURE(BM_TickAt30Minutes, flood,
                  std::vector<std::string>{"--fault", "flood", "--baud", "0"}, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTicks);
BENCHMARK_CAPTURE(BM_TickAt30Minutes, scpi, std::vector<std::string>{"--protocol", "scpi"}, false,
                  "scpi")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTicks);
BENCHMARK_CAPTURE(BM_TickAt30Minutes, fs9721, std::vector<std::string>{"--protocol", "fs9721"},
                  false, "fs9721")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTicks);
BENCHMARK_CAPTURE(BM_TickAt30Minutes, fs9922, std::vector<std::string>{"--protocol", "fs9922"},
                  false, "fs9922")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTicks);
BENCHMARK_CAPTURE(BM_TickAt30Minutes, es51922, std::vector<std::string>{"--protocol", "es51922"},
                  false, "es51922")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTicks);
// Streaming as fast as the line takes frames: a backlog at every tick.
BENCHMARK_CAPTURE(BM_TickAt30Minutes, fs9922_flood,
                  std::vector<std::string>{"--protocol", "fs9922", "--fault", "flood", "--baud",
                                           "0"},
                  false, "fs9922")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTicks);

// The same ticks after the meter vanished: each sample's send and read fail, and every other
// tick makes the once-a-second attempt to open the port again. Also the share of a core the
// program takes while the line stays down, over 5 s of real 500 ms ticks.
void BM_TickWithTheLineDown(benchmark::State& state) {
    testing_support::MeterSimProcess meter({"--vanish-after", "1", "--baud", "0"});
    if (meter.PortName().empty()) {
        state.SkipWithError("meter-sim did not start");
        return;
    }
    // The loss is reported once; a message box would hold the ticks up.
    int reports = 0;
    app::ErrorReport report;
    report.SetPresenter([&reports](const QString&) { ++reports; });
    RecordingWindow window(report, meter.PortName(), false);
    if (!window.Ready()) {
        state.SkipWithError("recording did not start");
        return;
    }
    for (int i = 0; i < 100 && !window.LineDown(); ++i) {
        QThread::msleep(50);
        window.TimedTick();
    }
    if (!window.Recording() || !window.LineDown()) {
        state.SkipWithError("the line did not go down");
        return;
    }
    const int linesBefore = window.LoggedLines();
    double total = 0, longest = 0;
    int overBudget = 0;
    for (auto _ : state) {
        const TickTime tick = window.TimedTick();
        state.SetIterationTime(tick.Total());
        total += tick.Total();
        longest = std::max(longest, tick.Total());
        overBudget += tick.Total() > kBudgetSeconds;
    }
    if (!window.Recording() || !window.LineDown() || window.LoggedLines() != linesBefore + kTicks)
        state.SkipWithError("a tick did not sample, or the port came back");
    state.counters["mean_ms"] = 1000 * total / static_cast<double>(state.iterations());
    state.counters["max_ms"] = 1000 * longest;
    state.counters["over_2ms"] = overBudget;
    state.counters["cpu_percent"] = 100 * window.CpuShareWithTicks(5000);
    state.counters["reports"] = reports;
}
BENCHMARK(BM_TickWithTheLineDown)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTicks);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithApplication(argc, argv);
}
