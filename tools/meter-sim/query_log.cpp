#include "query_log.h"

#include "core/error.h"

namespace meter_sim {

QueryLog::QueryLog(const std::string& path) {
    if (path.empty()) return;
    file_.open(path, std::ios::app);
    if (!file_) throw core::Error("--count-log " + path + ": cannot open the file");
}

void QueryLog::Record(std::uint64_t query_number) {
    // Flushed at once: the reader is another process looking while the meter runs.
    if (file_.is_open()) file_ << "query " << query_number << std::endl;
}

void QueryLog::RecordSetup(const std::string& line) {
    if (file_.is_open()) file_ << "setup " << line << std::endl;
}

}  // namespace meter_sim
