#pragma once
// A symbolic link to the port under a name of the user's choosing, for as long as the
// simulator runs, so that scripts need not read the changing pts number.

#include <string>

namespace meter_sim {

class PortLink {
public:
    // Makes link_path point at target; an old symbolic link there is replaced, any
    // other file is left alone and raises core::Error.
    PortLink(std::string link_path, const std::string& target);
    // Removes the link, unless something else has taken its place meanwhile.
    ~PortLink();
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

private:
    std::string linkPath_;
    std::string target_;
};

}  // namespace meter_sim
