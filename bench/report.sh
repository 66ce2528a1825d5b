#!/usr/bin/env bash
# Builds the benchmark programs (Release, in build-bench), runs every one of them and prints
# all figures as one Markdown table: measurement | result | baseline | ratio | target | met?
#   bench/report.sh [--quick]      --quick records 10 s for the sampling accuracy instead of 60 s
# Each program's console output and JSON results stay in build-bench/report/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
out="$build/report"
seconds=60
case "${1:-}" in
    "") ;;
    --quick) seconds=10 ;;
    *)
        echo "usage: bench/report.sh [--quick]" >&2
        exit 2
        ;;
esac

programs=(bench_reading bench_record_log bench_load bench_serial bench_tick bench_sampling
    bench_replay bench_csv_export bench_startup bench_store)

build_programs() {
    mkdir -p "$out"
    echo "building the benchmarks in $build ..." >&2
    if ! (cd "$root" && cmake --preset bench &&
        cmake --build --preset bench --target "${programs[@]}" -j8) >"$out/build.log" 2>&1; then
        tail -40 "$out/build.log" >&2
        exit 1
    fi
}

# run NAME [ARGS...]: one program, its results in report/NAME.json.
run() {
    local name=$1
    shift
    echo "running $name $* ..." >&2
    if ! "$build/bench/$name" "$@" --benchmark_out="$out/$name.json" \
        --benchmark_out_format=json >"$out/$name.log" 2>&1; then
        tail -40 "$out/$name.log" >&2
        exit 1
    fi
}

machine() {
    local cpu cores qt
    cpu=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
    cores=$(nproc)
    qt=$(qmake6 -query QT_VERSION 2>/dev/null || echo unknown)
    echo "Machine: $cpu, $cores cores; Debian $(cat /etc/debian_version); Qt $qt;" \
        "sampling record ${seconds} s"
}

table() {
    python3 - "$out" <<'PYTHON'
import json
import os
import sys

out = sys.argv[1]
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def entry(program, prefix):
    with open(os.path.join(out, program + ".json")) as f:
        runs = json.load(f)["benchmarks"]
    for run in runs:
        if run["name"].startswith(prefix):
            if run.get("error_occurred"):
                raise RuntimeError(f"{run['name']}: {run.get('error_message')}")
            return run
    raise RuntimeError(f"{program}: no result {prefix}")


def ms(run):
    return run["real_time"] * TO_MS[run["time_unit"]]


def duration(value_ms):
    magnitude = abs(value_ms)
    if magnitude >= 1000:
        return f"{value_ms / 1000:.2f} s"
    if magnitude >= 1:
        return f"{value_ms:.1f} ms"
    if magnitude >= 1e-3:
        return f"{value_ms * 1e3:.1f} µs"
    return f"{value_ms * 1e6:.0f} ns"


def megabytes(value):
    return f"{value / 1e6:.1f} MB"


rows = []


def row(measurement, result, baseline, ratio, target, met):
    ratio_text = "—" if ratio is None else f"{ratio:.2f}×"
    met_text = "—" if met is None else ("yes" if met else "**no**")
    rows.append((measurement, result, baseline, ratio_text, target, met_text))


def record_log_rows():
    load = entry("bench_record_log", "BM_LoadLfFileVersusFread")
    row("LoadFromFile of a 100 MB LF file vs plain fread", duration(ms(load)),
        duration(load["fread_ms"]), load["load_per_fread"], "≤ 1.5×",
        load["load_per_fread"] <= 1.5)
    dos = entry("bench_record_log", "BM_Unix2dosLfFile")
    row("LoadFromFile of the same file vs unix2dos", duration(dos["load_ms"]),
        duration(ms(dos)), dos["load_per_unix2dos"], "< 1×", dos["load_per_unix2dos"] < 1)
    add = ms(entry("bench_record_log", "BM_AddMillionSampleLines"))
    row("1,000,000 sample-line appends (Add)", duration(add), "—", None, "< 300 ms", add < 300)
    index = ms(entry("bench_record_log", "BM_IndexOfMissingLine"))
    row("IndexOf(\"$\") over 1,000,000 lines, no match", duration(index), "—", None,
        "< 30 ms", index < 30)
    memory = entry("bench_record_log", "BM_MemoryOfMillionSampleLines")
    row("Log memory vs text size, 1,000,000 appended lines", megabytes(memory["log_bytes"]),
        megabytes(memory["text_bytes"]), memory["log_per_text"], "< 2×",
        memory["log_per_text"] < 2)
    row("Log memory vs text size, loaded 100 MB file",
        megabytes(load["log_per_text"] * load["text_bytes"]), megabytes(load["text_bytes"]),
        load["log_per_text"], "< 2×", load["log_per_text"] < 2)


def load_rows():
    load = entry("bench_load", "BM_LoadThroughTheWindow")
    row("Load of a 58 MB data file through the window (ReadDataClick), CPU, crash journal on "
        "(baseline: journal off)", duration(load["on_cpu_ms"]), duration(load["off_cpu_ms"]),
        load["on_per_off"], "≤ 1.1×", load["on_per_off"] <= 1.1)
    first = entry("bench_load", "BM_FirstSampleAfterALoad")
    row("First sample after that load, crash journal on: time on the window's thread "
        "(baseline: journal off)", duration(first["on_wall_ms"]), duration(first["off_wall_ms"]),
        None, "—", None)


def reading_rows():
    both = ms(entry("bench_reading", "BM_ReadingToPercentAndYValue"))
    general = ms(entry("bench_reading", "BM_FloatToStr"))
    row("ReadingToPercent + general-format text, per call (baseline: FloatToStr alone)",
        duration(both), duration(general), both / general, "< 1 µs", both < 0.001)


def serial_rows():
    idle = ms(entry("bench_serial", "BM_SendAndRead/reply_bytes:0"))
    reply = ms(entry("bench_serial", "BM_SendAndRead/reply_bytes:14"))
    row("SendCommand + ReadReply, nothing waiting", duration(idle), "—", None, "< 200 µs",
        idle < 0.2)
    row("SendCommand + ReadReply, 14-byte reply waiting (baseline: nothing waiting)",
        duration(reply), duration(idle), reply / idle, "< 200 µs", reply < 0.2)
    for first, what in (("event_loop", "the event loop"), ("send", "a send"), ("read", "a read")):
        gone = entry("bench_serial", f"BM_IdleWithTheMeterGone/{first}")
        row(f"CPU with the meter gone and the port open, found first by {what}: 1 s of event "
            "loop", f"{gone['cpu_percent']:.2f} %", "—", None, "idle (< 1 %)",
            gone["cpu_percent"] < 1)


def tick_rows():
    silent = entry("bench_tick", "BM_TickAt30Minutes/silent")
    flood = entry("bench_tick", "BM_TickAt30Minutes/flood")
    row("Tick at \"30分\", silent meter: mean", duration(silent["mean_ms"]), "—", None,
        "< 2 ms", silent["mean_ms"] < 2)
    row(f"Tick at \"30分\", silent meter: max of 3000, {silent['over_2ms']:.0f} over 2 ms",
        duration(silent["max_ms"]), "—", None,
        "< 2 ms", silent["max_ms"] < 2)
    row("Tick at \"30分\", flooding meter: mean (baseline: silent)",
        duration(flood["mean_ms"]), duration(silent["mean_ms"]),
        flood["mean_ms"] / silent["mean_ms"], "< 2 ms", flood["mean_ms"] < 2)
    row(f"Tick at \"30分\", flooding meter: max of 3000, {flood['over_2ms']:.0f} over 2 ms "
        "(baseline: silent)",
        duration(flood["max_ms"]), duration(silent["max_ms"]),
        flood["max_ms"] / silent["max_ms"], "< 2 ms", flood["max_ms"] < 2)
    journal = entry("bench_tick", "BM_TickAt30Minutes/silent_journal")
    row("Tick at \"30分\", silent meter, crash journal on: mean (baseline: journal off)",
        duration(journal["mean_ms"]), duration(silent["mean_ms"]),
        journal["mean_ms"] / silent["mean_ms"], "< 1.10×",
        journal["mean_ms"] / silent["mean_ms"] < 1.10)
    row(f"Tick at \"30分\", silent meter, crash journal on: max of 3000, "
        f"{journal['over_2ms']:.0f} over 2 ms (baseline: journal off)",
        duration(journal["max_ms"]), duration(silent["max_ms"]),
        journal["max_ms"] / silent["max_ms"], "< 1.10×",
        journal["max_ms"] / silent["max_ms"] < 1.10)
    down = entry("bench_tick", "BM_TickWithTheLineDown")
    row("Tick at \"30分\", line down (meter gone, a reopen attempt a second): mean "
        "(baseline: silent)", duration(down["mean_ms"]), duration(silent["mean_ms"]),
        down["mean_ms"] / silent["mean_ms"], "< 2 ms", down["mean_ms"] < 2)
    row(f"Tick at \"30分\", line down: max of 3000, {down['over_2ms']:.0f} over 2 ms",
        duration(down["max_ms"]), "—", None, "< 2 ms", down["max_ms"] < 2)
    row("CPU with the line down, 5 s of real 500 ms ticks", f"{down['cpu_percent']:.2f} %",
        "—", None, "idle (< 1 %)", down["cpu_percent"] < 1)
    row("Heap held after 3000 ticks, flooding meter (baseline: silent)",
        megabytes(flood["heap_growth_kB"] * 1024), megabytes(silent["heap_growth_kB"] * 1024),
        None, "—", None)


def sampling_rows():
    run = entry("bench_sampling", "BM_SamplingOnTheGrid")
    samples = int(run["samples"])
    row(f"Sampling: max deviation from the 500 ms grid ({samples} samples)",
        f"{run['max_deviation_ms']:.0f} ms", "—", None, "≤ 10 ms",
        run["max_deviation_ms"] <= 10)
    row(f"Sampling: drift of the fitted line by the last sample "
        f"(fitted interval {run['interval_ms']:.3f} ms)",
        f"{run['drift_ms']:+.2f} ms", "—", None, "none (within 1 ms)",
        abs(run["drift_ms"]) <= 1)


def replay_rows():
    replay = ms(entry("bench_replay", "BM_ReplayMillionLines"))
    bare = ms(entry("bench_replay", "BM_BareParseMillionLines"))
    gnuplot = ms(entry("bench_replay", "BM_GnuplotMillionPoints"))
    row("ReplayLog of 1,000,000 loaded lines vs bare parse", duration(replay), duration(bare),
        replay / bare, "≤ 2×", replay <= 2 * bare)
    row("ReplayLog of 1,000,000 loaded lines vs gnuplot (PNG 540×396)", duration(replay),
        duration(gnuplot), replay / gnuplot, "< 1× (faster)", replay < gnuplot)


def csv_export_rows():
    run = entry("bench_csv_export", "BM_ExportCsvVersusSave")
    row("CSV export of 1,000,000 lines vs the log's own save", duration(ms(run)),
        duration(run["save_ms"]), run["csv_per_save"], "—", None)
    for lines, text in ((1000000, "1,000,000"), (10000000, "10,000,000")):
        memory = entry("bench_csv_export", f"BM_ExportCsvPeakMemory/lines:{lines}/")
        row(f"CSV export of {text} lines: peak memory over the log (baseline: the log's text)",
            megabytes(memory["peak_over_log_bytes"]), megabytes(memory["log_bytes"]), None,
            "< 64 MB", memory["peak_over_log_bytes"] < 64e6)


def startup_rows():
    run = entry("bench_startup", "BM_FirstWindowVersusMinimal")
    row("Start-up to the first painted main window vs minimal Qt window (medians of 40 runs)",
        duration(run["recorder_ms"]), duration(run["minimal_ms"]),
        run["recorder_per_minimal"], "≤ 1.5×", run["recorder_per_minimal"] <= 1.5)


def store_rows():
    for case, what in (("alone", "alone"), ("uploading", "while the uploader sends")):
        write = entry("bench_store", f"BM_OutboxWritePerSample/{case}/")
        row(f"Outbox write of one sample, {what}: mean of 7200", f"{write['mean_us']:.1f} µs",
            "—", None, "tens of µs", write["mean_us"] < 100)
        row(f"Outbox write of one sample, {what}: max of 7200, {write['over_2ms']:.0f} over 2 ms",
            duration(write["max_us"] / 1000), "—", None, "< 2 ms", write["max_us"] < 2000)
    catch_up = ms(entry("bench_store", "BM_CatchUpAnHour"))
    row("Catching up an outbox of one bench's hour (7,200 samples)", duration(catch_up), "—",
        None, "< 1 s", catch_up < 1000)
    many = entry("bench_store", "BM_RowsFrom200Benches")
    row("Rows a second into one server from 200 benches, one row a transaction (baseline: the "
        "400 a second they make)", f"{many['rows_per_s']:.0f}/s", "400/s", many["headroom"],
        "> 1×", many["headroom"] > 1)


for rows_of in (record_log_rows, load_rows, reading_rows, serial_rows, tick_rows, sampling_rows,
                replay_rows, csv_export_rows, startup_rows, store_rows):
    try:
        rows_of()
    except (RuntimeError, OSError, KeyError) as error:
        row(f"{rows_of.__name__}: failed", str(error), "—", None, "—", False)

print("| measurement | result | baseline | ratio | target | met? |")
print("|---|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
PYTHON
}

build_programs
run bench_reading
run bench_record_log
run bench_load
run bench_serial
run bench_tick
run bench_sampling --seconds "$seconds"
run bench_replay
run bench_csv_export
run bench_startup
run bench_store
{
    machine
    echo
    table
} | tee "$out/report.md"
