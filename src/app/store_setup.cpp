#include "app/store_setup.h"

#include <QSettings>

#include "app/error_report.h"
#include "app/status_output.h"
#include "app/store_link.h"
#include "core/error.h"
#include "store/outbox_database.h"

namespace app {
namespace {

UsageError StoreUsageError(const QString& option, const char* message) {
    return UsageError(
        QStringLiteral("%1: %2").arg(option, QString::fromUtf8(message)).toStdString());
}

std::string OutboxPath() {
    const std::string path = store::DefaultOutboxPath();
    if (path.empty()) throw core::Error("ストアの送信待ちファイルを置くフォルダがありません");
    return path;
}

}  // namespace

const QString kStoreUrlKey = QStringLiteral("store/url");
const QString kStoreBenchKey = QStringLiteral("store/bench");

std::optional<store::StoreConfig> HeadlessStoreConfig(const HeadlessSettings& settings) {
    if (!settings.store) {
        if (settings.bench) throw UsageError("--bench は --store と一緒に指定してください");
        return std::nullopt;
    }
    try {
        return store::MakeStoreConfig(settings.store->toStdString(),
                                      settings.bench.value_or(QString()).toStdString());
    } catch (const core::Error& e) {
        throw StoreUsageError(QStringLiteral("--store"), e.what());
    }
}

QString ParseStoreStatus(const QStringList& arguments) {
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1String("--")))
        throw UsageError("--store-status にはストアの URL を 1 つ指定してください");
    try {
        store::MakeStoreConfig(arguments[0].toStdString(), "status");
    } catch (const core::Error& e) {
        throw StoreUsageError(QStringLiteral("--store-status"), e.what());
    }
    return arguments[0];
}

std::optional<store::StoreConfig> SettingsStoreConfig() {
    const QSettings settings(QStringLiteral("record"), QStringLiteral("record"));
    const QString url = settings.value(kStoreUrlKey).toString();
    if (url.isEmpty()) return std::nullopt;
    return store::MakeStoreConfig(url.toStdString(),
                                  settings.value(kStoreBenchKey).toString().toStdString());
}

std::unique_ptr<StoreLink> MakeStoreLink(ErrorReport& report, RecordSession& session,
                                         const std::optional<store::StoreConfig>& config) {
    if (!config) return nullptr;
    return std::make_unique<StoreLink>(report, session, *config, OutboxPath());
}

std::unique_ptr<StoreLink> WindowStoreLink(ErrorReport& report, RecordSession& session) {
    try {
        return MakeStoreLink(report, session, SettingsStoreConfig());
    } catch (const core::Error& e) {
        report.Show(QString::fromUtf8(e.what()));
        return nullptr;
    }
}

void FinishStore(StoreLink* link, StatusOutput& status) {
    if (!link) return;
    const bool drained = link->Drain();
    const QString text = link->ProgressText();
    status.Line(drained ? text : text + QStringLiteral(" (次の起動で送ります)"));
}

}  // namespace app
