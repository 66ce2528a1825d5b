// meter-sim: a digital multimeter on a pseudo-terminal, for demos and tests of the
// recorder. See --help.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "core/error.h"
#include "meter_sim.h"
#include "options.h"

namespace {

std::atomic<bool> stop_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void RequestStop(int) {
    stop_requested = true;
}

void StopOnSignals() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a signal should cut the wait short.
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const meter_sim::Options options =
            meter_sim::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.show_help) {
            std::cout << meter_sim::HelpText();
            return 0;
        }
        StopOnSignals();
        meter_sim::MeterSim meter(options);
        std::cout << meter.PortName() << std::endl;
        meter.Run(stop_requested);
        return 0;
    } catch (const core::Error& error) {
        std::cerr << "meter-sim: " << error.what() << "\n(see meter-sim --help)\n";
        return 1;
    }
}
