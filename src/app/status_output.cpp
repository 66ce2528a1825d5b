#include "app/status_output.h"

#include <unistd.h>

namespace app {

StatusOutput::StatusOutput(std::FILE* stream)
    : StatusOutput(stream, ::isatty(::fileno(stream)) == 1) {}

void StatusOutput::Line(const QString& text) {
    if (gone_) return;
    EndProgress();
    std::fprintf(stream_, "%s\n", text.toUtf8().constData());
    Flush();
}

// On a terminal the line goes back to its start and clears what was there; elsewhere each
// progress line is a line of its own.
void StatusOutput::Progress(const QString& text) {
    if (gone_) return;
    if (terminal_) {
        std::fprintf(stream_, "\r%s\x1b[K", text.toUtf8().constData());
        progressShown_ = true;
    } else {
        std::fprintf(stream_, "%s\n", text.toUtf8().constData());
    }
    Flush();
}

void StatusOutput::Flush() {
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) gone_ = true;
}

void StatusOutput::EndProgress() {
    if (!progressShown_) return;
    std::fputs("\n", stream_);
    progressShown_ = false;
}

}  // namespace app
