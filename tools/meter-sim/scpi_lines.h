#pragma once
// Cuts what the SCPI meter receives into lines: each ends at LF, and a CR before the LF
// goes with it. A line not yet ended waits for the bytes that end it.

#include <string>
#include <string_view>
#include <vector>

namespace meter_sim {

class ScpiLines {
public:
    // The lines that bytes complete, without their ends.
    std::vector<std::string> Take(std::string_view bytes);

    // Forgets the unfinished line (the sender has gone).
    void Clear() { pending_.clear(); }

private:
    std::string pending_;
};

}  // namespace meter_sim
