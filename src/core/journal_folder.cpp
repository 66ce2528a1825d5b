#include "core/journal_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "core/data_file.h"
#include "core/error.h"
#include "core/record_log.h"

namespace core {
namespace {

constexpr std::string_view kPrefix = "journal-";
constexpr std::string_view kSuffix = ".dat";

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A home that is a folder of its own: a relative name or the filesystem's root is none.
bool IsHome(const std::string& folder) {
    return folder.starts_with('/') && folder.find_first_not_of('/') != std::string::npos;
}

// HOME, or the user database's home when HOME names none (unset, say, in a service or a
// cron job); empty when neither does.
std::string HomeFolder() {
    if (std::string home = FromEnvironment("HOME"); IsHome(home)) return home;
    const passwd* user = ::getpwuid(::geteuid());
    if (user && user->pw_dir && IsHome(user->pw_dir)) return user->pw_dir;
    return "";
}

// The file opened without blocking (a FIFO in the folder would otherwise hang the start) and
// locked; an invalid descriptor when it is not a regular file or another program holds it.
FileDescriptor OpenUnlocked(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) return {};
    return file;
}

// All zero when it cannot be told.
struct stat Status(int fd) {
    struct stat info {};
    (void)::fstat(fd, &info);
    return info;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::string JournalFolder() {
    const std::string state = FromEnvironment("XDG_STATE_HOME");
    if (state.starts_with('/')) return state + "/record";
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.local/state/record";
}

bool IsJournalName(const std::string& name) {
    return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) &&
           name.ends_with(kSuffix);
}

bool MakeJournalFolder(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<LeftJournal> LeftJournal::FindIn(const std::string& folder) {
    std::vector<LeftJournal> found;
    const auto close = [](DIR* d) { ::closedir(d); };
    const std::unique_ptr<DIR, decltype(close)> dir(::opendir(folder.c_str()), close);
    if (!dir) return found;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!IsJournalName(name)) continue;
        FileDescriptor file = OpenUnlocked(folder + "/" + name);
        if (file.Get() >= 0) found.push_back(LeftJournal(folder, name, std::move(file)));
    }
    std::sort(found.begin(), found.end(), [](const LeftJournal& a, const LeftJournal& b) {
        return a.ModifiedTime() > b.ModifiedTime();
    });
    return found;
}

std::time_t LeftJournal::ModifiedTime() const {
    return Status(file_.Get()).st_mtime;
}

std::size_t LeftJournal::Size() const {
    return static_cast<std::size_t>(Status(file_.Get()).st_size);
}

JournalText LeftJournal::Read() const {
    std::string text;
    const auto zeroAt =
        ReadUpToZero(file_, path_, [&](std::string_view bytes) { text.append(bytes); });
    if (!zeroAt) return {std::move(text), {}};
    // A journal with a zero byte is damaged: it loads as a data file would.
    RecordLog cut;
    cut.LoadFromFile(path_);
    return {cut.Text(), zeroAt};
}

std::optional<std::string> LeftJournal::SetAside() const {
    const std::string tag = name_.substr(kPrefix.size());
    std::string aside = folder_ + "/discarded-" + TimeStamp() + "-" + tag;
    if (::rename(path_.c_str(), aside.c_str()) != 0) return {};
    return aside;
}

}  // namespace core
