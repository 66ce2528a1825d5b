#pragma once
// The entry of a benchmark program that builds widgets: they need an application object, on
// the offscreen platform unless a display is named.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

namespace bench {

inline int RunWithApplication(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
