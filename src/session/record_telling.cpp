// What the record tells its listener: its start, each sample the log takes and its events, with
// the wall-clock time of each.

#include "session/decimal_separator.h"
#include "session/record_session.h"

namespace app {

void RecordSession::TellStart(const std::string& header, bool overwriteOn) {
    if (!listener_) return;
    listener_->RecordStarted({clock_.NowDateTime(), TimeFull, inputs_.RangeText(),
                              DecimalSeparator(), overwriteOn, MemoText(), header});
}

void RecordSession::TellSample() {
    if (listener_) listener_->SampleTaken({PastTicks, clock_.NowDateTime(), VoltageValue});
}

void RecordSession::Tell(RecordEvent event) {
    if (listener_) listener_->RecordChanged(event, clock_.NowDateTime());
}

}  // namespace app
