#include "app/store_link.h"

#include <QMetaObject>

#include "app/error_report.h"
#include "core/text_conversion.h"
#include "session/record_session.h"

namespace app {
namespace {

store::WallTime WallTime(const QDateTime& at) {
    return store::WallTime(std::chrono::milliseconds(at.toMSecsSinceEpoch()));
}

store::RecordEventKind EventKind(RecordEvent event) {
    switch (event) {
        case RecordEvent::SpanEnd:
            return store::RecordEventKind::SpanEnd;
        case RecordEvent::Stop:
            return store::RecordEventKind::Stop;
        case RecordEvent::Pause:
            return store::RecordEventKind::Pause;
        case RecordEvent::Resume:
            break;
    }
    return store::RecordEventKind::Resume;
}

}  // namespace

QString StoreUnreachableText() {
    return QStringLiteral(
        "ストアに接続できません。サンプルは未送信として保存し、つながり次第送ります");
}

QString StoreLostText() {
    return QStringLiteral(
        "ストアへの接続が切れました。サンプルは未送信として保存し、つながり次第送ります");
}

QString StoreBackText() {
    return QStringLiteral("ストアに再接続しました。未送信のサンプルを送ります");
}

StoreLink::StoreLink(ErrorReport& report, RecordSession& session, store::StoreConfig config,
                     const std::string& outboxPath, store::UploadLimits limits)
    : report_(report), session_(session), bench_(config.bench) {
    // The writer's and the uploader's threads tell; this object's thread takes it, as long as
    // the object lives. Nothing is written before the session listens, after the uploader is
    // made, so the writer wakes an uploader that is there.
    writer_ = std::make_unique<store::OutboxWriter>(
        outboxPath,
        [this](const std::string& message) {
            QMetaObject::invokeMethod(
                this, [this, message] { report_.Show(QString::fromStdString(message)); },
                Qt::QueuedConnection);
        },
        [this] { uploader_->Wake(); });
    uploader_ = std::make_unique<store::Uploader>(
        std::move(config), outboxPath,
        [this](const store::UploadState& state) {
            QMetaObject::invokeMethod(
                this, [this, state] { Take(state); }, Qt::QueuedConnection);
        },
        limits);
    session_.SetListener(this);
}

StoreLink::~StoreLink() {
    session_.SetListener(nullptr);
}

void StoreLink::RecordStarted(const RecordStart& start) {
    writer_->Put(store::RecordStart{bench_, WallTime(start.at), core::StrToInt(start.spanSeconds),
                                    start.rangeText, start.decimalSeparator, start.overwrite,
                                    start.notes, start.header});
}

void StoreLink::SampleTaken(const RecordSample& sample) {
    writer_->Put(
        store::SampleTaken{core::StrToInt(sample.ticks), WallTime(sample.at), sample.reading});
}

void StoreLink::RecordChanged(RecordEvent event, const QDateTime& at) {
    writer_->Put(store::RecordEventTaken{EventKind(event), WallTime(at)});
}

QString StoreLink::ProgressText() const {
    return QString::fromStdString(store::StoreProgressText(state_));
}

bool StoreLink::Drain(std::chrono::milliseconds limit) {
    writer_->Flush();
    const bool drained = uploader_->Drain(limit);
    state_ = uploader_->State();
    return drained;
}

// A store never reached is told as one lost; its coming back after either is told once.
void StoreLink::Take(const store::UploadState& state) {
    const store::StoreLink before = state_.link;
    state_ = state;
    if (state.link == before) return;
    if (state.link == store::StoreLink::Lost)
        report_.Show(before == store::StoreLink::Connected ? StoreLostText()
                                                           : StoreUnreachableText());
    else if (state.link == store::StoreLink::Connected && before == store::StoreLink::Lost)
        report_.Show(StoreBackText());
}

}  // namespace app
