#include "port_link.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/error.h"

namespace meter_sim {

namespace {

bool IsSymlink(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_symlink(path, error);
}

std::string LinkTarget(const std::string& path) {
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

}  // namespace

PortLink::PortLink(std::string link_path, const std::string& target)
    : linkPath_(std::move(link_path)), target_(target) {
    if (IsSymlink(linkPath_)) ::unlink(linkPath_.c_str());
    if (::symlink(target_.c_str(), linkPath_.c_str()) != 0) {
        throw core::Error("--link " + linkPath_ + ": " + std::strerror(errno));
    }
}

PortLink::~PortLink() {
    if (IsSymlink(linkPath_) && LinkTarget(linkPath_) == target_) ::unlink(linkPath_.c_str());
}

}  // namespace meter_sim
