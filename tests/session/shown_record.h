#pragma once
// What a session's viewer would show, kept as texts and counts, and the texts it reads as the
// user typed them.

#include <QString>
#include <QStringList>
#include <string>

#include "session/record_view.h"
#include "support/counting_beeper.h"

namespace testing_support {

// The fields a viewer would show, as texts and counts.
class ShownRecord : public app::RecordInputs, public app::RecordViewer {
public:
    std::string RangeText() const override { return range; }
    QString NotesText() const override { return notes; }
    std::string TimeOfDayText() const override { return timeOfDay.toStdString(); }
    void ShowTimeOfDay(const QString& text) override { timeOfDay = text; }
    void ShowElapsed(const QString& text) override { elapsed = text; }
    void ShowYValue(const std::string& text) override { yValue = text; }
    void FlipIndicator() override { indicator = !indicator; }
    void ShowNotes(const QString& text) override { notes = text; }
    void ShowSpanRow(int row) override { spanRows.append(QString::number(row)); }
    void ShowPenRow(int row) override { penRows.append(QString::number(row)); }
    void ChartChanged() override { ++chartChanges; }
    void Report(const QString& message) override { reports.append(message); }

    std::string range = "5";
    QString notes = QStringLiteral("試料 A\n20 ℃");
    QString timeOfDay = QStringLiteral("NowTime");
    QString elapsed;
    std::string yValue;
    bool indicator = false;
    QStringList spanRows;
    QStringList penRows;
    int chartChanges = 0;
    QStringList reports;
};

}  // namespace testing_support
