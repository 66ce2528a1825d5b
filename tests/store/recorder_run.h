#pragma once
// The recorder program recording without a window from a meter-sim of its own into the
// test's store: its own state folder (the crash journal and the store's outbox) and data file,
// and what the store and the file hold of its record, to set one against the other.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "store/pg_connection.h"
#include "support/meter_sim_process.h"

namespace store_testing {

// The readings the meters give: every value a different one, so that a gap or a duplicate
// shows. With the range of 100 mV the recorder is given, the percent is the reading itself.
inline constexpr const char* kWave = "ramp:10:90:0.25";
inline constexpr const char* kRange = "100";

class RecorderRun {
public:
    explicit RecorderRun(std::string bench);

    // Starts the program on the 30 minute span (a sample every tick), with the store at url
    // and the options given.
    void Start(const std::string& url, const QStringList& options = {});
    // The samples the crash journal holds so far.
    std::size_t JournalSamples() const;
    // Polls until the journal holds at least samples; false when the program ended first or
    // kPatience passed.
    bool AwaitJournalSamples(std::size_t samples);
    // Sends the signal and waits for the program to end: its exit status, -1 when it did not
    // exit normally in time.
    int End(int signal) {
        Signal(signal);
        return Wait();
    }
    void Signal(int signal);
    int Wait();
    // What the program told on its standard error so far.
    QString Told();

    const std::string& Bench() const { return bench_; }
    std::string OutboxPath() const;
    std::string DataFile() const { return out_.toStdString(); }

private:
    std::string bench_;
    testing_support::MeterSimProcess meter_;
    QTemporaryDir state_;
    QTemporaryDir folder_;
    QString out_;
    std::unique_ptr<QProcess> program_;
    QString told_;
};

// The samples of the data file at path as the store's rows: seq, elapsed_ms, reading, percent
// (two decimals), the seq counting from 0 over the file's sample lines.
store::Rows FileSamples(const std::string& path);
// The bench's samples in the store, by seq, in the same columns.
store::Rows StoreSamples(const std::string& url, const std::string& bench);

}  // namespace store_testing
