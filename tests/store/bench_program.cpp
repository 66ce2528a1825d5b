// A bench as the store sees it: writes one record of SAMPLES samples (a pause and a resume
// half-way, a stop at the end) to the outbox at OUTBOX while its uploader sends them to URL,
// then drains for at most DRAIN_MS. Prints "written" once the samples are in the outbox, then
// "drained" and exits 0, or "left N" and exits 3 when N rows stay unsent.
//   store-bench-program OUTBOX URL BENCH SAMPLES DRAIN_MS [PACE_MS]
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench_samples.h"
#include "store/outbox.h"
#include "store/uploader.h"

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void WriteRecord(store::Outbox& outbox, store::Uploader& uploader, const std::string& bench,
                 int samples, std::chrono::milliseconds pace) {
    if (samples == 0) return;
    outbox.StartRecord(store_testing::BenchRecord(bench));
    for (int seq = 0; seq < samples; ++seq) {
        if (seq == samples / 2) {
            const store::WallTime at = store_testing::BenchSample(seq).takenAt;
            outbox.AddEvent(store::RecordEventKind::Pause, at);
            outbox.AddEvent(store::RecordEventKind::Resume, at + std::chrono::milliseconds(1));
        }
        outbox.AddSample(store_testing::BenchSample(seq));
        uploader.Wake();
        // The tick's pace, when the test stops the server in the middle of the record.
        if (pace.count() > 0) std::this_thread::sleep_for(pace);
    }
    outbox.AddEvent(store::RecordEventKind::Stop, store_testing::BenchSample(samples).takenAt);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s OUTBOX URL BENCH SAMPLES DRAIN_MS [PACE_MS]\n", argv[0]);
        return 2;
    }
    const std::string outboxPath = argv[1];
    const store::StoreConfig config = store::MakeStoreConfig(argv[2], argv[3]);
    store::Outbox outbox(outboxPath);
    store::Uploader uploader(config, outboxPath, nullptr);
    const std::chrono::milliseconds pace(argc > 6 ? std::stoi(argv[6]) : 0);
    WriteRecord(outbox, uploader, config.bench, std::stoi(argv[4]), pace);
    Say("written");
    if (uploader.Drain(std::chrono::milliseconds(std::stoi(argv[5])))) {
        Say("drained");
        return 0;
    }
    Say("left " + std::to_string(uploader.State().unsent));
    return 3;
}
