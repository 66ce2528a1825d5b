#include "store/outbox_database.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <sqlite3.h>

#include "core/error.h"
#include "core/journal_folder.h"

namespace store {
namespace {

// A write that finds the other connection writing tries again every 50 µs, for 2 s at most:
// SQLite's own waits start at a millisecond, more than the other's short write lasts. The
// 2 s are reached only when something else holds the file.
constexpr std::chrono::microseconds kBusyRetry{50};
constexpr int kBusyTries = 40000;

int RetrySoon(void*, int tries) {
    if (tries >= kBusyTries) return 0;
    std::this_thread::sleep_for(kBusyRetry);
    return 1;
}

// The driver's own handle (Qt SQL's documented way to it), to set the wait on.
void SetBusyRetry(const QSqlDatabase& database) {
    const QVariant handle = database.driver()->handle();
    if (handle.isValid() && std::strcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
        if (connection) ::sqlite3_busy_handler(connection, RetrySoon, nullptr);
    }
}

constexpr std::array kCreate = {
    "CREATE TABLE IF NOT EXISTS record(id TEXT PRIMARY KEY, bench TEXT, host TEXT, "
    "started_at INTEGER, span_s INTEGER, range_mv REAL, overwrite INTEGER, notes TEXT, "
    "header TEXT)",
    "CREATE TABLE IF NOT EXISTS sample(n INTEGER PRIMARY KEY, record TEXT, seq INTEGER, "
    "elapsed_ms INTEGER, taken_at INTEGER, reading TEXT, value REAL, percent REAL)",
    "CREATE TABLE IF NOT EXISTS record_event(n INTEGER PRIMARY KEY, record TEXT, seq INTEGER, "
    "kind TEXT, at INTEGER)",
};

QString NewConnectionName() {
    static std::atomic<int> count = 0;
    return QStringLiteral("outbox-%1").arg(++count);
}

}  // namespace

std::string DefaultOutboxPath() {
    const std::string folder = core::JournalFolder();
    return folder.empty() ? "" : folder + "/outbox.sqlite";
}

OutboxDatabase::OutboxDatabase(const std::string& path, Checkpoints checkpoints)
    : path_(path),
      name_(NewConnectionName()),
      database_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_)) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (path.empty() || (!folder.empty() && !core::MakeJournalFolder(folder)))
        Fail(QStringLiteral("フォルダを作れません"));
    database_.setDatabaseName(QString::fromStdString(path));
    if (!database_.open()) Fail(database_.lastError().text());
    SetBusyRetry(database_);
    // Each write appends its changed pages to the log: small pages for rows of a few dozen
    // bytes make each write about a fifth cheaper. A file made earlier keeps its size.
    Execute(QStringLiteral("PRAGMA page_size=1024"));
    Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    if (checkpoints == Checkpoints::LeftToOthers)
        Execute(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    for (const char* statement : kCreate)
        Execute(QString::fromLatin1(statement));
}

OutboxDatabase::~OutboxDatabase() {
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

void OutboxDatabase::Fail(const QString& reason) {
    throw core::Error("ストアの送信待ちファイル " + path_ + " を開けません (" +
                      reason.toStdString() + ")");
}

void OutboxDatabase::Execute(const QString& sql) {
    QSqlQuery query(database_);
    if (!query.exec(sql)) Fail(query.lastError().text());
}

QSqlQuery OutboxDatabase::Prepare(const QString& sql) {
    QSqlQuery query(database_);
    if (!query.prepare(sql)) Fail(query.lastError().text());
    return query;
}

void OutboxDatabase::Run(QSqlQuery& query) {
    if (!query.exec()) {
        throw core::Error("ストアの送信待ちファイル " + path_ + " を使えません (" +
                          query.lastError().text().toStdString() + ")");
    }
}

OutboxDatabase::Transaction::Transaction(OutboxDatabase& database) : database_(database) {
    if (!database_.database_.transaction()) database_.Fail(database_.database_.lastError().text());
}

OutboxDatabase::Transaction::~Transaction() {
    if (open_) database_.database_.rollback();
}

void OutboxDatabase::Transaction::Commit() {
    if (!database_.database_.commit()) database_.Fail(database_.database_.lastError().text());
    open_ = false;
}

}  // namespace store
