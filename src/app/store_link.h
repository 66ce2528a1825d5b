#pragma once
// A record's way to the lab's store: the record session's listener, which writes each start,
// sample and event to the outbox in the tick's own step, and the uploader, which sends them on
// from its own thread. What the uploader tells comes back to the program's thread: the state
// for the progress line, and one report when the store is lost and one when it is back. An
// outbox that cannot be written is reported once until a write works again; the record and
// its data file go on as they would without a store.

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "session/record_listener.h"
#include "store/outbox.h"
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
    // Sends what is left for at most limit, then stops the uploader; false when some stays in
    // the outbox for the next start.
    bool Drain(std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    void Take(const store::UploadState& state);
    // Runs one write to the outbox; a failure is reported once until a write works again.
    bool Write(const std::function<void()>& write);

    ErrorReport& report_;
    RecordSession& session_;
    const std::string bench_;
    store::Outbox outbox_;
    store::UploadState state_;
    // A record's row is in the outbox: its samples and events may follow.
    bool recordOpen_ = false;
    bool writeFailing_ = false;
    // Last: its thread ends before the rest goes.
    std::unique_ptr<store::Uploader> uploader_;
};

}  // namespace app
