// Cost of one tick's talk with the meter: SendCommand then ReadReply, over a pseudo-terminal,
// with nothing waiting and with a whole reply waiting.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/set_rs.h"

namespace {

// A reply as long as the meter's.
const std::string kReply = "DC-00.123  V\r\n";

// The meter's side of a pseudo-terminal, and a descriptor of the port's side that only shows
// what has arrived there.
class Meter {
public:
    Meter() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        termios raw{};
        tcgetattr(master_, &raw);
        cfmakeraw(&raw);
        tcsetattr(master_, TCSANOW, &raw);
        const std::string path = ptsname(master_);
        name_ = path.substr(std::strlen("/dev/"));
        lineSide_ = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    }
    ~Meter() {
        ::close(lineSide_);
        ::close(master_);
    }
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;

    QString Name() const { return QString::fromStdString(name_); }

    // Sends and returns once the bytes are waiting on the port's side.
    void Reply(const std::string& bytes) const {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("meter write failed");
        for (int waiting = 0; waiting < static_cast<int>(bytes.size());)
            if (::ioctl(lineSide_, FIONREAD, &waiting) != 0)
                throw std::runtime_error("port side unreadable");
    }

    // Takes the queries, so that the line never fills.
    void Drain() const {
        char buffer[256];
        while (::read(master_, buffer, sizeof buffer) > 0) {
        }
    }

private:
    int master_ = -1;
    int lineSide_ = -1;
    std::string name_;
};

void BM_SendAndRead(benchmark::State& state) {
    const std::string reply = state.range(0) > 0 ? kReply : std::string();
    Meter meter;
    TForm2 form;
    form.PortName->setText(meter.Name());
    form.ByteSize->setText(QStringLiteral("8"));
    form.OpenComm();
    if (!form.ERROR_MESS->text().isEmpty()) state.SkipWithError("port did not open");

    for (auto _ : state) {
        meter.Reply(reply);
        const auto start = std::chrono::steady_clock::now();
        form.SendCommand();
        form.ReadReply();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        meter.Drain();
        if (form.ReceivedText() != reply) {
            state.SkipWithError("reply not read whole");
            break;
        }
    }
    form.CloseComm();
}

BENCHMARK(BM_SendAndRead)->ArgName("reply_bytes")->Arg(0)->Arg(14)->UseManualTime();

}  // namespace

// The dialog is a widget: it needs an application object, on the offscreen platform when no
// display is named.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
