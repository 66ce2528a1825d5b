// The window's side of its record session: the control events it forwards, the fields the
// session reads and the changes it shows.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "app/chart_display.h"
#include "app/error_report.h"
#include "app/recorder.h"

void TForm1::Timer1Timer() {
    session_.Tick();
}

void TForm1::StartRecordClick() {
    session_.StartRecord();
}

void TForm1::NewRecordClick() {
    if (session_.DataStock.Modified() && !ConfirmDiscardUnsaved()) return;
    session_.NewRecord();
}

void TForm1::OverWriteClick() {
    session_.Overwrite(OverWrite->isChecked());
}

void TForm1::TimeScaleClick(int row) {
    session_.TimeScale(row);
}

void TForm1::PenColorClick(int row) {
    session_.SetPenColorIndex(row);
}

void TForm1::DrawClick() {
    session_.ReplayLog();
}

std::string TForm1::RangeText() const {
    return Range->text().toStdString();
}

QString TForm1::NotesText() const {
    return Memo1->toPlainText();
}

std::string TForm1::TimeOfDayText() const {
    return NowTime->text().toStdString();
}

void TForm1::ShowTimeOfDay(const QString& text) {
    NowTime->setText(text);
}

void TForm1::ShowElapsed(const QString& text) {
    PastTime2->setText(text);
}

void TForm1::ShowYValue(const std::string& text) {
    Y_Value->setText(QString::fromStdString(text));
}

void TForm1::FlipIndicator() {
    Indicater->setChecked(!Indicater->isChecked());
}

void TForm1::ShowNotes(const QString& text) {
    Memo1->setPlainText(text);
}

// The rows move without reporting a choice: they only show the one in force.
void TForm1::ShowSpanRow(int row) {
    const QSignalBlocker blocker(timeScaleGroup_);
    timeScaleGroup_->button(row)->setChecked(true);
}

void TForm1::ShowPenRow(int row) {
    const QSignalBlocker blocker(penColorGroup_);
    penColorGroup_->button(row)->setChecked(true);
}

void TForm1::ChartChanged() {
    Display->update();
}

void TForm1::Report(const QString& message) {
    report_.Show(message);
}
