// The main window's controls, their places, bindings and keys, its creation and closing.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

#include "app/caption_font.h"
#include "app/chart_display.h"
#include "app/close_glyph.h"
#include "app/dialogs.h"
#include "app/error_report.h"
#include "app/placement.h"
#include "app/recorder.h"
#include "app/set_rs.h"
#include "app/window_font.h"

namespace {

using app::AddButton;
using app::AddEdit;
using app::AddLabel;
using app::Place;

// A group of radio buttons in one column, the way the window's choice groups look.
QButtonGroup* FillGroup(QGroupBox* box, const QStringList& items) {
    auto* group = new QButtonGroup(box);
    const int rowHeight = (box->height() - 18) / static_cast<int>(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        button->setObjectName(box->objectName() + QString::number(i));
        button->setGeometry(6, 16 + i * rowHeight, box->width() - 8, rowHeight);
        group->addButton(button, i);
    }
    return group;
}

}  // namespace

TForm1::TForm1(app::ErrorReport& report, app::PortSetup& line,
               std::function<TForm2&()> settingsWindow, app::Clock& clock, app::Beeper& beeper,
               app::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      report_(report),
      session_(line, clock, beeper, *this, *this),
      settingsWindow_(std::move(settingsWindow)),
      dialogs_(dialogs) {
    BuildLayout();
    BindHandlers();
    SetTabOrder();
    app::RunGuarded(report_, [this] { FormCreate(); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this,
            [this] { app::RunGuarded(report_, [this] { Timer1Timer(); }); });
    Timer1->start();
}

TForm1::~TForm1() = default;

void TForm1::BuildLayout() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Volmarin  (Korvane Lab.)"));
    // A fixed border: the size is the layout's, and a window of fixed size has nothing to
    // maximise to.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(app::Alone(app::WindowFont()));
    setFixedSize(632, 453);

    Indicater = Place(new QRadioButton(this), "Indicater", {8, 8, 17, 17});
    Indicater->setAutoExclusive(false);
    Label5 = AddLabel(this, "Label5", QStringLiteral("時刻"), {40, 8, 24, 12});
    NowTime = AddEdit(this, "NowTime", QStringLiteral("NowTime"), {72, 0, 57, 20});
    Label2 = AddLabel(this, "Label2", QStringLiteral("Y値(%)"), {144, 8, 33, 12});
    Y_Value = AddEdit(this, "Y_Value", QStringLiteral("0"), {192, 0, 53, 20});
    Label1 = AddLabel(this, "Label1", QStringLiteral("メモ"), {248, 8, 20, 12});
    Memo1 = Place(new QPlainTextEdit(this), "Memo1", {280, 0, 185, 49});
    Memo1->setPlainText(QStringLiteral("X axsis:10^-3 sec.\nSample&Condition\n"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    StartRecord = AddButton(this, "StartRecord", QStringLiteral("記録・停止"), {472, 0, 75, 25});
    OverWrite = Place(new QCheckBox(this), "OverWrite", {552, 0, 73, 17});
    OverWrite->setText(QStringLiteral("Over Write"));
    app::NarrowFont(OverWrite, 95);
    OverWrite->setChecked(true);
    Label3 = AddLabel(this, "Label3", QStringLiteral("経過時間（秒）"), {0, 32, 72, 12});
    PastTime2 = AddEdit(this, "PastTime2", QStringLiteral("00:00:00"), {72, 28, 61, 20});
    L_Range = AddLabel(this, "L_Range", QStringLiteral("Full Range"), {136, 32, 55, 12});
    Range = AddEdit(this, "Range", QStringLiteral("10"), {192, 24, 41, 20});
    L_unit = AddLabel(this, "L_unit", QStringLiteral("mV"), {240, 32, 17, 12});
    SaveData = AddButton(this, "SaveData", QStringLiteral("保存"), {472, 28, 49, 25});
    ReadData = AddButton(this, "ReadData", QStringLiteral("読込"), {528, 28, 49, 25});
    PrintWindow = AddButton(this, "PrintWindow", QStringLiteral("印刷"), {584, 28, 49, 25});
    Display = new app::ChartDisplay(session_.Chart(), this);
    Display->setObjectName(QStringLiteral("Display"));
    Display->setGeometry(0, 56, core::Canvas::kWidth, core::Canvas::kHeight);
    Draw = AddButton(this, "Draw", QStringLiteral("再現"), {544, 64, 29, 25});
    BuildPenColor();
    BuildTimeScale();
    NewRecord = AddButton(this, "NewRecord", QStringLiteral("新規画面"), {552, 368, 73, 25});
    SetRs = AddButton(this, "SetRs", QStringLiteral("SetRS232C"), {552, 396, 73, 25});
    BitBtn1 = AddButton(this, "BitBtn1", QStringLiteral("終了(&C)"), {552, 424, 73, 25});
    BitBtn1->setIcon(app::CloseGlyph());
    app::FindOtherFonts({NowTime, Y_Value, Memo1, PastTime2, Range});
    app::FindOtherFontsUnlessCaptionsFit(*this);
}

void TForm1::BuildPenColor() {
    PenColor = Place(new QGroupBox(this), "PenColor", {576, 56, 49, 177});
    PenColor->setTitle(QStringLiteral("描画色"));
    penColorGroup_ =
        FillGroup(PenColor, {QStringLiteral("黒"), QStringLiteral("赤"), QStringLiteral("緑"),
                             QStringLiteral("黄"), QStringLiteral("青"), QStringLiteral("紫"),
                             QStringLiteral("藍")});
    penColorGroup_->button(session_.PenColorIndex())->setChecked(true);
}

void TForm1::BuildTimeScale() {
    TimeScale = Place(new QGroupBox(this), "TimeScale", {556, 236, 65, 129});
    TimeScale->setTitle(QStringLiteral("時間幅"));
    timeScaleGroup_ = FillGroup(
        TimeScale, {QStringLiteral("30分"), QStringLiteral("１時間"), QStringLiteral("２時間"),
                    QStringLiteral("10時間"), QStringLiteral("24時間")});
    timeScaleGroup_->button(session_.TimeScaleIndex())->setChecked(true);
}

void TForm1::BindHandlers() {
    auto bind = [this](QPushButton* button, void (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] {
            app::RunGuarded(report_, [this, handler] { (this->*handler)(); });
        });
    };
    bind(StartRecord, &TForm1::StartRecordClick);
    bind(SaveData, &TForm1::SaveDataClick);
    bind(ReadData, &TForm1::ReadDataClick);
    bind(PrintWindow, &TForm1::PrintWindowClick);
    bind(Draw, &TForm1::DrawClick);
    bind(NewRecord, &TForm1::NewRecordClick);
    bind(SetRs, &TForm1::SetRsClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(OverWrite, &QCheckBox::clicked, this,
            [this] { app::RunGuarded(report_, [this] { OverWriteClick(); }); });
    connect(Display, &app::ChartDisplay::clicked, this,
            [this] { app::RunGuarded(report_, [this] { Timer1Timer(); }); });
    // A group reports a choice only when its selected row changes.
    connect(penColorGroup_, &QButtonGroup::idToggled, this, [this](int row, bool checked) {
        if (checked) app::RunGuarded(report_, [this, row] { PenColorClick(row); });
    });
    connect(timeScaleGroup_, &QButtonGroup::idToggled, this, [this](int row, bool checked) {
        if (checked) app::RunGuarded(report_, [this, row] { TimeScaleClick(row); });
    });
}

void TForm1::SetTabOrder() {
    const QList<QWidget*> order = {
        BitBtn1,  NowTime,  NewRecord, StartRecord, Y_Value, Memo1, OverWrite, PenColor, TimeScale,
        SaveData, ReadData, Indicater, PrintWindow, SetRs,   Range, PastTime2, Draw};
    QList<QWidget*> chain;
    for (QWidget* w : order) {
        auto* group = w == PenColor ? penColorGroup_ : w == TimeScale ? timeScaleGroup_ : nullptr;
        if (!group) {
            chain.append(w);
            continue;
        }
        for (QAbstractButton* button : group->buttons())
            chain.append(button);
    }
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w)) w->installEventFilter(this);
    }
    Display->setFocusPolicy(Qt::NoFocus);
    BitBtn1->setFocus();
}

void TForm1::FormCreate() {
    session_.Create();
}

void TForm1::SetRsClick() {
    settingsWindow_().ShowInFront();
    QCoreApplication::processEvents();
}

// C alone clicks the close button while the focus is on a control that takes no typed
// characters; Enter clicks the focused push button.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return QWidget::eventFilter(watched, event);
    if (key->key() == Qt::Key_C) {
        BitBtn1->animateClick();
        return true;
    }
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        button->animateClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (session_.DataStock.Modified() && !ConfirmDiscardUnsaved()) {
        event->ignore();
        return;
    }
    // The question is answered: nothing is left to keep, so the crash journal goes.
    session_.DataStock.SetModified(false);
    event->accept();
}

// Entries that were never saved are not discarded without a question (closing, a new screen,
// a load); Save runs the save dialog with the data file types only and goes on only when the
// log was really saved.
bool TForm1::ConfirmDiscardUnsaved() {
    switch (dialogs_.AskDiscardUnsaved(*this)) {
        case QMessageBox::Discard:
            return true;
        case QMessageBox::Save:
            app::RunGuarded(report_, [this] { RunSaveDialog(false); });
            return !session_.DataStock.Modified();
        default:
            return false;
    }
}
