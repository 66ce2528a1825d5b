// `recorder --store-status URL`: what the lab's store holds, per bench.

#include <chrono>
#include <cstdio>

#include "app/command_modes.h"
#include "app/error_report.h"
#include "core/error.h"
#include "store/store_status.h"

namespace app {

// Long enough for a server far away, short enough that one that never answers is told soon.
constexpr std::chrono::seconds kStoreStatusPatience{10};

int RunStoreStatus(const QString& url) {
    try {
        const auto benches = store::StoreStatus(
            url.toStdString(), std::chrono::steady_clock::now() + kStoreStatusPatience);
        std::fputs(store::StoreStatusText(benches).c_str(), stdout);
        return 0;
    } catch (const core::Error& e) {
        std::fprintf(stderr, "%s\n", ReportText(QString::fromUtf8(e.what())).toUtf8().constData());
        return 1;
    }
}

}  // namespace app
