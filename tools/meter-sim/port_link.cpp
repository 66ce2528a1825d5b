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
    : link_path_(std::move(link_path)), target_(target) {
    if (IsSymlink(link_path_)) ::unlink(link_path_.c_str());
    if (::symlink(target_.c_str(), link_path_.c_str()) != 0) {
        throw core::Error("--link " + link_path_ + ": " + std::strerror(errno));
    }
}

PortLink::~PortLink() {
    if (IsSymlink(link_path_) && LinkTarget(link_path_) == target_) ::unlink(link_path_.c_str());
}

}  // namespace meter_sim
