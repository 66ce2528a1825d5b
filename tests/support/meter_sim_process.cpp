#include "support/meter_sim_process.h"

namespace testing_support {

MeterSimProcess::MeterSimProcess(const std::vector<std::string>& args)
    : ChildProcess(METER_SIM_PATH, args), port_name_(ReadLine().value_or("")) {}

}  // namespace testing_support
