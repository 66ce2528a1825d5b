#pragma once
// A line "query N" per query received, and "setup TEXT" per SCPI set-up line, appended to a
// file, so that tests and demos can see what the meter was asked without watching the line.

#include <cstdint>
#include <fstream>
#include <string>

namespace meter_sim {

class QueryLog {
public:
    // An empty path keeps no log; a file that cannot be opened raises core::Error.
    explicit QueryLog(const std::string& path);

    void Record(std::uint64_t query_number);
    void RecordSetup(const std::string& line);

private:
    std::ofstream file_;
};

}  // namespace meter_sim
