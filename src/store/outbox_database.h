#pragma once
// The outbox file on the bench: an SQLite database through Qt SQL, in the folder of the crash
// journals. One connection per user of it, each on the thread that made it (Qt SQL's rule):
// the program's writer, and the uploader's reader on its own thread.
//
// Written in WAL mode with synchronous=NORMAL: a write is one append to the write-ahead log,
// with no fsync of its own, and the checkpoints are the uploader's. A program killed (SIGKILL, a
// crash) loses nothing it wrote, as the log is in the system's hands; a power loss or a system
// crash can lose the writes since the last checkpoint (about the last thousand pages), never the
// file's consistency.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <string>

namespace store {

// $XDG_STATE_HOME/record/outbox.sqlite (see core::JournalFolder); empty when there is no
// folder for it.
std::string DefaultOutboxPath();

class OutboxDatabase {
public:
    // Who moves the log's pages into the file (a checkpoint, with its fsync): the uploader,
    // after its marks, so that the outbox writer's writes never wait on the disk.
    enum class Checkpoints { Made, LeftToOthers };

    // Opens or creates the file and its tables, making its folder where missing. Raises
    // core::Error "ストアの送信待ちファイル <path> を開けません" when it cannot.
    OutboxDatabase(const std::string& path, Checkpoints checkpoints);
    ~OutboxDatabase();
    OutboxDatabase(const OutboxDatabase&) = delete;
    OutboxDatabase& operator=(const OutboxDatabase&) = delete;

    const std::string& Path() const { return path_; }
    QSqlQuery Prepare(const QString& sql);
    // Runs a prepared query; raises core::Error naming the file when SQLite fails.
    void Run(QSqlQuery& query);

    // One transaction: what ran in it is undone unless Commit is reached.
    class Transaction {
    public:
        explicit Transaction(OutboxDatabase& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        OutboxDatabase& database_;
        bool open_ = true;
    };

private:
    [[noreturn]] void Fail(const QString& reason);
    void Execute(const QString& sql);

    std::string path_;
    QString name_;
    QSqlDatabase database_;
};

}  // namespace store
