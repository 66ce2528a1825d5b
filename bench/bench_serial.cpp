// Cost of one tick's talk with the meter: SendCommand then ReadReply, over a pseudo-terminal,
// with nothing waiting and with a whole reply waiting.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <chrono>
#include <string>

#include "app/set_rs.h"
#include "qt_benchmark_main.h"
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
    TForm2 form;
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

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithApplication(argc, argv);
}
