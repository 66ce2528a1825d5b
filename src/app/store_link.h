#pragma once
// A record's way to the lab's store: the record session's listener, which hands each start,
// sample and event to the outbox writer in the tick's own step (store/outbox_writer.h: the
// tick never waits on the file), and the uploader, which sends them on from its own thread.
// What the writer and the uploader tell comes back to the program's thread with a queued call:
// the state for the progress line, one report when the store is lost and one when it is back,
// and an outbox that cannot be written, reported once until a write works again; the record
// and its data file go on as they would without a store.

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <string>

#include "session/record_listener.h"
#include "store/outbox_writer.h"
#include "store/store_config.h"
#include "store/upload_state.h"
#include "store/uploader.h"

namespace app {

class ErrorReport;
class RecordSession;

// The reports of the store's link, as the user reads them.
QString StoreUnreachableText();
QString StoreLostText();
QString StoreBackText();

class StoreLink : public QObject, public RecordListener {
public:
    // Opens the outbox at outboxPath, starts the uploader and listens to the session, until it
    // goes. Raises core::Error when the outbox cannot be opened.
    StoreLink(ErrorReport& report, RecordSession& session, store::StoreConfig config,
              const std::string& outboxPath, store::UploadLimits limits = {});
    ~StoreLink() override;
    StoreLink(const StoreLink&) = delete;
    StoreLink& operator=(const StoreLink&) = delete;

    void RecordStarted(const RecordStart& start) override;
    void SampleTaken(const RecordSample& sample) override;
    void RecordChanged(RecordEvent event, const QDateTime& at) override;

    // What the uploader told last, as this thread has it.
    const store::UploadState& State() const { return state_; }
    // "ストア: 送信済み" or "ストア: 未送信 N", for the progress line.
    QString ProgressText() const;
    // Writes what the writer has queued, sends what is left for at most limit, then stops the
    // uploader; false when some stays in the outbox for the next start.
    bool Drain(std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    void Take(const store::UploadState& state);

    ErrorReport& report_;
    RecordSession& session_;
    const std::string bench_;
    store::UploadState state_;
    std::unique_ptr<store::Uploader> uploader_;
    // Last: its thread writes what is queued and ends first, while the uploader it wakes lives.
    std::unique_ptr<store::OutboxWriter> writer_;
};

}  // namespace app
