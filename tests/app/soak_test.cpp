// A long run on the settable tick count: a million ticks through records of both modes and
// the shortest and longest spans, with pauses, resumes, span ends, saves and loads. The log
// holds exactly the entries written, and the heap does not grow from one round to the next.

#include <malloc.h>

#include <QCoreApplication>
#include <QLineEdit>

#include "recorder_fixture.h"
#include "session/port_watch.h"

namespace {

using testing_support::RecorderTest;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsMeasurable = false;  // the sanitizer keeps freed memory in quarantine
#else
constexpr bool kHeapIsMeasurable = true;
#endif

class Soak : public RecorderTest {
protected:
    // Lines each entry adds; after the new screen the notes have no CR LF, so a header is one.
    void Click() {
        const std::string mesure = form1->Mesure;
        const std::string idle = form1->IdleTicks;
        form1->StartRecordClick();
        if (mesure == "0" && form1->Mesure == "1") {
            const bool resume = form1->Multi == "0" && idle != "0";
            expectedLines += resume ? -1 : 1;  // a resume removes its own pause mark
        } else if (mesure == "1" && form1->Mesure == "0") {
            ++expectedLines;  // the stop mark
        }
    }

    // A sample renews PastTicks, since the clock moves every tick; a span end adds its mark.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string before = form1->PastTicks;
            const std::string mesure = form1->Mesure;
            TickAfter(500);
            if (form1->PastTicks != before) ++expectedLines;
            if (mesure == "1" && form1->Mesure == "0") ++expectedLines;
        }
        ticks += count;
    }

    void SaveAndLoad() {
        const QString path = TempPath(QStringLiteral("soak.dat"));
        ChooseFileNext(path);
        form1->SaveDataClick();
        form1->ReadDataClick();
        expectedLines = form1->DataStock.Count();  // loading splits the headers at their LFs
    }

    void Round() {
        form1->NewRecordClick();
        expectedLines = 0;
        ChooseTimeSpan(4);  // "24時間", overwrite off
        form1->OverWrite->setChecked(false);
        form1->OverWriteClick();
        Click();
        Ticks(30'000);
        Click();  // pause
        Ticks(1'000);
        Click();  // resume
        Ticks(30'000);
        Click();  // pause, left paused
        ASSERT_EQ(form1->DataStock.Count(), expectedLines);
        SaveAndLoad();
        form1->OverWrite->setChecked(true);
        form1->OverWriteClick();
        ChooseTimeSpan(0);  // "30分", overwrite on: runs to its span end
        Click();
        Ticks(20'000);
        ASSERT_EQ(form1->Mesure, "0");
        Click();
        Ticks(2'000);
        Click();  // stop
        ASSERT_EQ(form1->DataStock.Count(), expectedLines);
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
    // No meter is on the port: the report tells so, once, as nothing takes it down meanwhile;
    // it tells nothing else. It waits for the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, QStringList(app::OpenTroubleText(QStringLiteral("COM1"),
                                                        QStringLiteral("In CreateFile"), false)));
}

}  // namespace
