#pragma once
// What the program tells on a stream while it records without a window: lines that stay, and
// one progress line that, on a terminal, rewrites itself in place. Once the stream is gone (a
// pipe whose reader has ended, say), nothing more is written to it.

#include <QString>
#include <cstdio>

namespace app {

class StatusOutput {
public:
    // A terminal is told by the stream itself.
    explicit StatusOutput(std::FILE* stream);
    StatusOutput(std::FILE* stream, bool terminal) : stream_(stream), terminal_(terminal) {}

    void Line(const QString& text);
    void Progress(const QString& text);

private:
    void EndProgress();
    void Flush();

    std::FILE* stream_;
    bool terminal_;
    bool progressShown_ = false;
    bool gone_ = false;
};

}  // namespace app
