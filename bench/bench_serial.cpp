// Cost of one tick's talk with the meter: SendCommand then ReadReply, over a pseudo-terminal,
// with nothing waiting and with a whole reply waiting. And the share of a core the event loop
// takes once the meter has gone with the port still open.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <string>

#include "app/error_report.h"
#include "app/set_rs.h"
#include "qt_benchmark_main.h"
#include "session/port_setup.h"
#include "support/cpu_time.h"
#include "support/port_setup.h"
#include "support/pty_pair.h"
#include "timing.h"

namespace {

// A reply as long as the meter's.
const std::string kReply = "DC-00.123  V\r\n";

void BM_SendAndRead(benchmark::State& state) {
    const std::string reply = state.range(0) > 0 ? kReply : std::string();
    testing_support::PtyPair meter;
    const auto portSide = testing_support::WatchPort(meter.Name());
    app::ErrorReport report;
    app::PortSetup line;
    TForm2 form(report, line);
    testing_support::PointAt(form, meter.Name());
    form.OpenComm();
    if (!form.ERROR_MESS->text().isEmpty()) state.SkipWithError("port did not open");

    for (auto _ : state) {
        meter.Send(reply);
        if (!portSide.WaitForArrival(reply.size())) {
            state.SkipWithError("reply did not arrive");
            break;
        }
        state.SetIterationTime(bench::Seconds([&] {
            form.SendCommand();
            form.ReadReply();
        }));
        meter.Drain();
        if (form.ReceivedText() != reply) {
            state.SkipWithError("reply not read whole");
            break;
        }
    }
    form.CloseComm();
}

BENCHMARK(BM_SendAndRead)->ArgName("reply_bytes")->Arg(0)->Arg(14)->UseManualTime();

// What first meets the dead line: the event loop, a send, or a read.
enum class FirstStep { kEventLoop, kSend, kRead };

constexpr int kIdleMs = 1000;

// Time: the event loop's second. Counter: the share of a core the process took over it. A port
// left watching the dead line would take a whole core.
void BM_IdleWithTheMeterGone(benchmark::State& state, FirstStep first) {
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        testing_support::PtyPair meter;
        app::ErrorReport report;
        app::PortSetup line;
        TForm2 form(report, line);
        testing_support::PointAt(form, meter.Name());
        form.OpenComm();
        if (!form.ERROR_MESS->text().isEmpty()) {
            state.SkipWithError("port did not open");
            break;
        }
        meter.Close();
        if (first == FirstStep::kRead) form.ReadReply();
        if (first != FirstStep::kEventLoop) {
            form.SendCommand();
            form.ReadReply();
            if (form.ERROR_MESS->text() != QStringLiteral("In ReadFile")) {
                state.SkipWithError("the read did not fail");
                break;
            }
        }
        const double cpuBefore = testing_support::ProcessCpuSeconds();
        const double seconds = bench::Seconds([] {
            QEventLoop loop;
            QTimer::singleShot(kIdleMs, &loop, &QEventLoop::quit);
            loop.exec();
        });
        cpu += testing_support::ProcessCpuSeconds() - cpuBefore;
        wall += seconds;
        state.SetIterationTime(seconds);
        form.CloseComm();
    }
    state.counters["cpu_percent"] = wall > 0 ? 100 * cpu / wall : 0;
}
BENCHMARK_CAPTURE(BM_IdleWithTheMeterGone, event_loop, FirstStep::kEventLoop)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_IdleWithTheMeterGone, send, FirstStep::kSend)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_IdleWithTheMeterGone, read, FirstStep::kRead)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithApplication(argc, argv);
}
