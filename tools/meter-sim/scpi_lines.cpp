#include "scpi_lines.h"

namespace meter_sim {

std::vector<std::string> ScpiLines::Take(std::string_view bytes) {
    pending_ += bytes;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = pending_.find('\n'); end != std::string::npos;
         end = pending_.find('\n', start)) {
        std::string line = pending_.substr(start, end - start);
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    pending_.erase(0, start);
    return lines;
}

}  // namespace meter_sim
