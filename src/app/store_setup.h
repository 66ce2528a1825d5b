#pragma once
// Where the program's store comes from: --store URL and --bench NAME for a record without a
// window, the settings file's "store/url" and "store/bench" for the windows. With neither, no
// store is made and the program runs as it always has.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "store/store_config.h"

namespace app {

class ErrorReport;
class RecordSession;
class StatusOutput;
class StoreLink;

// The store the options name, the bench's name being the host name when not given; none
// without --store. Raises UsageError for a URL the store does not take (one with a password
// among them, which the message never repeats) and for --bench without --store.
std::optional<store::StoreConfig> HeadlessStoreConfig(const HeadlessSettings& settings);

// The URL of `--store-status URL`. Raises UsageError unless there is exactly one.
QString ParseStoreStatus(const QStringList& arguments);

// The settings file's keys, and the store they name; none when no URL is set. Raises
// core::Error as store::MakeStoreConfig does.
extern const QString kStoreUrlKey;
extern const QString kStoreBenchKey;
std::optional<store::StoreConfig> SettingsStoreConfig();

// The store's link for the session, on the outbox beside the crash journals; none without a
// configuration. Raises core::Error when the outbox cannot be opened.
std::unique_ptr<StoreLink> MakeStoreLink(ErrorReport& report, RecordSession& session,
                                         const std::optional<store::StoreConfig>& config);

// The windows' store, from the settings file: what goes wrong is reported, and the windows go
// on without one.
std::unique_ptr<StoreLink> WindowStoreLink(ErrorReport& report, RecordSession& session);

// At a normal end: sends what is left for at most 10 s and tells how it went.
void FinishStore(StoreLink* link, StatusOutput& status);

}  // namespace app
