// A long run on the settable tick count: a million ticks through records of both modes and
// the shortest and longest spans, with pauses, resumes, span ends, saves and loads. The log
// holds exactly the entries written, and the heap does not grow from one round to the next.

#include <gtest/gtest.h>
#include <malloc.h>

#include <QString>
#include <QStringList>
#include <string>

#include "session/port_watch.h"
#include "session_fixture.h"

namespace {

using testing_support::SessionTest;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsMeasurable = false;  // the sanitizer keeps freed memory in quarantine
#else
constexpr bool kHeapIsMeasurable = true;
#endif

class Soak : public SessionTest {
protected:
    // Lines each entry adds; after the new screen the notes have no CR LF, so a header is one.
    void Click() {
        const std::string mesure = session.Mesure;
        const std::string idle = session.IdleTicks;
        session.StartRecord();
        if (mesure == "0" && session.Mesure == "1") {
            const bool resume = session.Multi == "0" && idle != "0";
            expectedLines += resume ? -1 : 1;  // a resume removes its own pause mark
        } else if (mesure == "1" && session.Mesure == "0") {
            ++expectedLines;  // the stop mark
        }
    }

    // A sample renews PastTicks, since the clock moves every tick; a span end adds its mark.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string before = session.PastTicks;
            const std::string mesure = session.Mesure;
            TickAfter(500);
            if (session.PastTicks != before) ++expectedLines;
            if (mesure == "1" && session.Mesure == "0") ++expectedLines;
        }
        ticks += count;
    }

    void SaveAndLoad() {
        const std::string path = TempPath("soak.dat");
        SaveLog(path);
        LoadFile(path);
        expectedLines = session.DataStock.Count();  // loading splits the headers at their LFs
    }

    void Round() {
        session.NewRecord();
        expectedLines = 0;
        ChooseTimeSpan(4);  // "24時間", overwrite off
        session.Overwrite(false);
        Click();
        Ticks(30'000);
        Click();  // pause
        Ticks(1'000);
        Click();  // resume
        Ticks(30'000);
        Click();  // pause, left paused
        ASSERT_EQ(session.DataStock.Count(), expectedLines);
        SaveAndLoad();
        session.Overwrite(true);
        ChooseTimeSpan(0);  // "30分", overwrite on: runs to its span end
        Click();
        Ticks(20'000);
        ASSERT_EQ(session.Mesure, "0");
        Click();
        Ticks(2'000);
        Click();  // stop
        ASSERT_EQ(session.DataStock.Count(), expectedLines);
        SaveAndLoad();
    }

    int expectedLines = 0;
    long ticks = 0;
};

TEST_F(Soak, AMillionTicksKeepTheLogExactAndTheHeapFlat) {
    Round();
    const std::size_t heapAfterFirstRound = mallinfo2().uordblks;
    while (ticks < 1'000'000) {
        Round();
    }
    if (kHeapIsMeasurable) {
        const std::size_t heap = mallinfo2().uordblks;
        EXPECT_LT(heap, heapAfterFirstRound + 2 * 1024 * 1024)
            << heapAfterFirstRound << " -> " << heap;
    }
    // No meter is on the port: the session tells so, and nothing else. (The error report shows
    // a text once while its box is up: the window's tests show that.)
    const QString noMeter =
        app::OpenTroubleText(QStringLiteral("COM1"), QStringLiteral("In CreateFile"), false);
    EXPECT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.count(noMeter), reports.size()) << reports.join(u'\n').toStdString();
}

}  // namespace
