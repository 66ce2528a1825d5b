#pragma once
// The main window of the recorder: it shows a record session (app::RecordSession) and forwards
// its controls' events to it.
//
// How the parts fit: the session holds the record's state, its log, its chart surface and its
// tick and record control; the window answers the session's questions about what the user typed
// (the full range, the notes, the time of day) from its fields, and shows what the session tells
// it changed (the time of day, the elapsed time, the Y value, the indicator, the chart shown by
// ChartDisplay, the rows of the two radio groups). The port setup (app::PortSetup) keeps the
// port settings the settings dialog TForm2 feeds, whether the dialog has been built or not.
// The file, print and settings dialogs are the window's own; the modal ones, and the question
// about unsaved entries, run through the app::Dialogs it is handed, as the tick count, the time
// of day and the beep come from the clock and the beeper it is handed. Every handler runs
// through app::RunGuarded, so an error it raises ends it and reaches the error report. Whoever
// needs the record itself (the crash journal, the tools, the tests) reaches it through Session().

#include <QWidget>
#include <functional>
#include <string>

#include "session/beeper.h"
#include "session/clock.h"
#include "session/port_setup.h"
#include "session/record_session.h"
#include "session/record_view.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrintDialog;
class QPushButton;
class QRadioButton;
class QTimer;
class TForm2;

namespace app {
class ChartDisplay;
class DataFileDialog;
class Dialogs;
class ErrorReport;
}  // namespace app

class TForm1 : public QWidget, private app::RecordInputs, private app::RecordViewer {
    Q_OBJECT
public:
    // On the program's line, with the settings window it shows built when it is first asked for;
    // its dialogs and questions run through the dialogs given.
    TForm1(app::ErrorReport& report, app::PortSetup& line, std::function<TForm2&()> settingsWindow,
           app::Clock& clock, app::Beeper& beeper, app::Dialogs& dialogs,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // Shown fields and controls, each named as its widget's object name.
    QRadioButton* Indicater;
    QLabel* Label5;
    QLineEdit* NowTime;
    QLabel* Label2;
    QLineEdit* Y_Value;
    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QPushButton* StartRecord;
    QCheckBox* OverWrite;
    QLabel* Label3;
    QLineEdit* PastTime2;
    QLabel* L_Range;
    QLineEdit* Range;
    QLabel* L_unit;
    QPushButton* SaveData;
    QPushButton* ReadData;
    QPushButton* PrintWindow;
    app::ChartDisplay* Display;
    QPushButton* Draw;
    QGroupBox* PenColor;
    QGroupBox* TimeScale;
    QPushButton* NewRecord;
    QPushButton* SetRs;
    QPushButton* BitBtn1;
    QTimer* Timer1;

private:
    app::ErrorReport& report_;  // where errors raised in handlers are shown
    app::RecordSession session_;

public:
    // The record session the window shows.
    app::RecordSession& Session() { return session_; }
    const app::RecordSession& Session() const { return session_; }

    // Event handlers.
    void FormCreate();
    void Timer1Timer();
    void StartRecordClick();
    void NewRecordClick();
    void OverWriteClick();
    void TimeScaleClick(int row);
    void PenColorClick(int row);
    void SaveDataClick();
    void ReadDataClick();
    void DrawClick();
    void PrintWindowClick();
    void SetRsClick();

    // The data file dialogs, made at their first use: building them costs start-up time.
    app::DataFileDialog& SaveDialog1();
    app::DataFileDialog& OpenDialog1();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void BuildPenColor();
    void BuildTimeScale();
    void BindHandlers();
    void SetTabOrder();

    // What the session reads from the fields, and shows.
    std::string RangeText() const override;
    QString NotesText() const override;
    std::string TimeOfDayText() const override;
    void ShowTimeOfDay(const QString& text) override;
    void ShowElapsed(const QString& text) override;
    void ShowYValue(const std::string& text) override;
    void FlipIndicator() override;
    void ShowNotes(const QString& text) override;
    void ShowSpanRow(int row) override;
    void ShowPenRow(int row) override;
    void ChartChanged() override;
    void Report(const QString& message) override;

    bool ConfirmDiscardUnsaved();
    // The save dialog; offerCsv adds the CSV export to its file types.
    void RunSaveDialog(bool offerCsv);
    void ReportCutLoad(const std::string& path, std::size_t zero_at) const;

    std::function<TForm2&()> settingsWindow_;
    app::Dialogs& dialogs_;
    QButtonGroup* penColorGroup_;
    QButtonGroup* timeScaleGroup_;
    app::DataFileDialog* saveDialog_ = nullptr;
    app::DataFileDialog* openDialog_ = nullptr;
};
;
