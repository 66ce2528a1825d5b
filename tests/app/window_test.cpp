// The main window as the user meets it: layout, bindings, keys, closing, printing and the
// error report.

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <initializer_list>

#include "app/chart_display.h"
#include "app/print_window.h"
#include "core/error.h"
#include "core/record_format.h"
#include "recorder_fixture.h"
#include "support/case_name.h"
#include "support/expect_error.h"
#include "support/idle.h"
#include "support/qt_file_bytes.h"

namespace {

using testing_support::kPatienceMs;
using testing_support::ReadBytes;
using testing_support::RecorderTest;
using testing_support::RunUntilIdle;

struct ControlRow {
    const char* name;
    QRect geometry;
    const char* text;
};

QString TextOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->toPlainText();
    return {};
}

TEST_F(RecorderTest, EveryControlHasItsPlaceSizeAndCaption) {
    const ControlRow rows[] = {
        {"Indicater", {8, 8, 17, 17}, ""},
        {"Label5", {40, 8, 24, 12}, "時刻"},
        {"NowTime", {72, 0, 57, 20}, "NowTime"},
        {"Label2", {144, 8, 33, 12}, "Y値(%)"},
        {"Y_Value", {192, 0, 53, 20}, "0"},
        {"Label1", {248, 8, 20, 12}, "メモ"},
        {"Memo1", {280, 0, 185, 49}, "X axsis:10^-3 sec.\nSample&Condition\n"},
        {"StartRecord", {472, 0, 75, 25}, "記録・停止"},
        {"OverWrite", {552, 0, 73, 17}, "Over Write"},
        {"Label3", {0, 32, 72, 12}, "経過時間（秒）"},
        {"PastTime2", {72, 28, 61, 20}, "00:00:00"},
        {"L_Range", {136, 32, 55, 12}, "Full Range"},
        {"Range", {192, 24, 41, 20}, "10"},
        {"L_unit", {240, 32, 17, 12}, "mV"},
        {"SaveData", {472, 28, 49, 25}, "保存"},
        {"ReadData", {528, 28, 49, 25}, "読込"},
        {"PrintWindow", {584, 28, 49, 25}, "印刷"},
        {"Display", {0, 56, 540, 396}, ""},
        {"Draw", {544, 64, 29, 25}, "再現"},
        {"PenColor", {576, 56, 49, 177}, "描画色"},
        {"TimeScale", {556, 236, 65, 129}, "時間幅"},
        {"NewRecord", {552, 368, 73, 25}, "新規画面"},
        {"SetRs", {552, 396, 73, 25}, "SetRS232C"},
        {"BitBtn1", {552, 424, 73, 25}, "終了(&C)"},
    };
    for (const ControlRow& row : rows) {
        auto* w = form1->findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(w, nullptr) << row.name;
        EXPECT_EQ(w->geometry(), row.geometry) << row.name;
        EXPECT_EQ(TextOf(w), QString::fromUtf8(row.text)) << row.name;
    }
    const QStringList penItems = {"黒", "赤", "緑", "黄", "青", "紫", "藍"};
    for (int i = 0; i < penItems.size(); ++i)
        EXPECT_EQ(RadioIn(form1->PenColor, i)->text(), penItems[i]);
    const QStringList spanItems = {"30分", "１時間", "２時間", "10時間", "24時間"};
    for (int i = 0; i < spanItems.size(); ++i)
        EXPECT_EQ(RadioIn(form1->TimeScale, i)->text(), spanItems[i]);
    EXPECT_EQ(form1->Session().PenColorIndex(), 0);
    EXPECT_EQ(form1->Session().TimeScaleIndex(), 1);
    EXPECT_TRUE(form1->OverWrite->isChecked());
    EXPECT_FALSE(form1->Indicater->isChecked());
}

TEST_F(RecorderTest, WindowCaptionSizeFontAndStartState) {
    form1->show();
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Volmarin  (Korvane Lab.)"));
    EXPECT_EQ(form1->size(), QSize(632, 453));
    EXPECT_EQ(form1->font().families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(form1->font().pixelSize(), 12);
    EXPECT_FALSE(form2->isVisible());
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : form1->focusWidget(),
              form1->BitBtn1);
    EXPECT_EQ(form1->Session().IntervalInit, "1");
    EXPECT_EQ(form1->Session().TimeFull, "3600");
    EXPECT_EQ(form1->Session().TimeDivisor, 66);
    EXPECT_EQ(form1->Session().Multi, "1");
    EXPECT_EQ(form1->Session().DataStock.Count(), 0);
    EXPECT_EQ(form1->Session().Chart().PenColor(), core::Rgb(0, 0, 0));
}

// A fixed border: the window system is told the one size the window has, and there is no
// maximise box, which would have nothing to do.
TEST_F(RecorderTest, TheMainWindowHasAFixedSize) {
    form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1));
    EXPECT_TRUE(form1->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form1->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form1->windowHandle()->minimumSize(), QSize(632, 453));
    EXPECT_EQ(form1->windowHandle()->maximumSize(), QSize(632, 453));
    form1->resize(778, 611);
    EXPECT_EQ(form1->size(), QSize(632, 453));
}

// Under a window manager (see the test list) a drag or a maximise is a request to it, which it
// refuses. A drag after the request comes back with the manager's answer, the laid-out size,
// once it has dealt with both.
struct ResizeCase {
    friend void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    void (*resize)(TForm1& form1);
};

const ResizeCase kResizeCases[] = {
    {"DraggedLarger", [](TForm1& form1) { form1.windowHandle()->resize(778, 611); }},
    {"DraggedSmaller", [](TForm1& form1) { form1.windowHandle()->resize(500, 400); }},
    {"Maximised", [](TForm1& form1) { form1.windowHandle()->showMaximized(); }},
};

class MainWindowSize : public RecorderTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(MainWindowSize, StaysAsLaidOutUnderAWindowManager) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "no window manager on the offscreen platform";
    form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1));
    GetParam().resize(*form1);
    form1->windowHandle()->resize(700, 500);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form1->windowHandle()->size() == QSize(632, 453); }, 10'000))
        << form1->windowHandle()->width() << "x" << form1->windowHandle()->height();
    EXPECT_EQ(form1->size(), QSize(632, 453));
    EXPECT_FALSE(form1->isMaximized());
}

INSTANTIATE_TEST_SUITE_P(Ways, MainWindowSize, ::testing::ValuesIn(kResizeCases),
                         testing_support::CaseName());

// Both windows, and the boxes and dialogs over them, show the program's icon: the chart paper
// on the grey case, drawn at each size a title bar or a switcher asks for.
TEST_F(RecorderTest, EveryWindowCarriesTheProgramsIcon) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("record"), QStringLiteral("x"),
                    QMessageBox::Ok, form1);
    for (const QWidget* window : std::initializer_list<const QWidget*>{form1, form2, &box}) {
        const QIcon icon = window->windowIcon();
        ASSERT_FALSE(icon.isNull()) << window->metaObject()->className();
        for (const int side : {16, 32, 48, 128})
            EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
        const QImage image = icon.pixmap(128).toImage();
        EXPECT_EQ(image.pixelColor(10, 60), QColor(0x7b, 0x85, 0x91));  // the case
        EXPECT_EQ(image.pixelColor(24, 30), QColor(Qt::white));         // the paper
        EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);                   // round corners
    }
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("lab.korvane.Recorder"));
}

QString GroupName(QWidget* w) {
    if (qobject_cast<QRadioButton*>(w) && qobject_cast<QGroupBox*>(w->parentWidget()))
        return w->parentWidget()->objectName();
    return w->objectName();
}

TEST_F(RecorderTest, TabOrderRunsAsLaidOut) {
    const QStringList expected = {
        "BitBtn1",     "NowTime",  "NewRecord", "StartRecord", "Y_Value",  "Memo1",
        "OverWrite",   "PenColor", "TimeScale", "SaveData",    "ReadData", "Indicater",
        "PrintWindow", "SetRs",    "Range",     "PastTime2",   "Draw"};
    QStringList order;
    QWidget* w = form1->BitBtn1;
    do {
        if (w->focusPolicy() & Qt::TabFocus) {
            const QString name = GroupName(w);
            if (order.isEmpty() || order.back() != name) order.append(name);
        }
        w = w->nextInFocusChain();
    } while (w != form1->BitBtn1);
    order.removeAll(QString());
    EXPECT_EQ(order, expected);
}

TEST_F(RecorderTest, EveryButtonReachesItsHandler) {
    QStringList ran;
    dialogs.exec = [&](QDialog& dialog) {
        ran.append(dialog.objectName());
        return false;
    };
    QTest::mouseClick(form1->StartRecord, Qt::LeftButton);
    EXPECT_EQ(form1->Session().Mesure, "1");
    QTest::mouseClick(form1->SaveData, Qt::LeftButton);
    QTest::mouseClick(form1->ReadData, Qt::LeftButton);
    QTest::mouseClick(form1->PrintWindow, Qt::LeftButton);
    EXPECT_EQ(ran, QStringList({"SaveDialog1", "OpenDialog1", "PrintDialog1"}));
    form1->Session().LastX = 777;
    QTest::mouseClick(form1->Draw, Qt::LeftButton);
    EXPECT_EQ(form1->Session().LastX, 0);
    QTest::mouseClick(form1->OverWrite, Qt::LeftButton);
    EXPECT_EQ(form1->Session().Multi, "0");
    QTest::mouseClick(RadioIn(form1->PenColor, 4), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(form1->Session().Chart().PenColor(), core::Rgb(0, 0, 255));
    QTest::mouseClick(form1->NewRecord, Qt::LeftButton);
    EXPECT_EQ(form1->Session().Mesure, "0");
    EXPECT_EQ(form1->Memo1->toPlainText(), QStringLiteral("Sample&Condition"));
    QTest::mouseClick(RadioIn(form1->TimeScale, 2), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(form1->Session().TimeFull, "7200");
    form1->show();
    QTest::mouseClick(form1->SetRs, Qt::LeftButton);
    EXPECT_TRUE(form2->isVisible());
    QTest::mouseClick(form1->SetRs, Qt::LeftButton);  // already shown: to the front again
    EXPECT_TRUE(form2->isVisible());
    form2->hide();
}

class ClosingKeys : public RecorderTest, public ::testing::WithParamInterface<int> {};

// Alt+C anywhere; Enter, space and C while the close button holds the focus.
TEST_P(ClosingKeys, EndTheProgramWithNothingUnsaved) {
    form1->show();
    QApplication::setActiveWindow(form1);
    const int key = GetParam();
    if (key == Qt::Key_C + 1)
        QTest::keyClick(form1->Range, Qt::Key_C, Qt::AltModifier);
    else
        QTest::keyClick(form1->BitBtn1, static_cast<Qt::Key>(key));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form1->isVisible(); }, kPatienceMs));
}

INSTANTIATE_TEST_SUITE_P(Keys, ClosingKeys,
                         ::testing::Values(Qt::Key_C + 1, Qt::Key_Return, Qt::Key_Space,
                                           Qt::Key_C));

TEST_F(RecorderTest, TypingCIntoAFieldDoesNotClose) {
    form1->show();
    form1->Range->setFocus();
    const QSignalSpy pressed(form1->BitBtn1, &QPushButton::pressed);
    QTest::keyClick(form1->Range, Qt::Key_C);
    // A close comes only from the close button, whose click starts with its press.
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_TRUE(RunUntilIdle());
    EXPECT_TRUE(form1->isVisible());
    EXPECT_EQ(form1->Range->text(), QStringLiteral("10c"));
}

TEST_F(RecorderTest, ClosingWithUnsavedEntriesAsksFirst) {
    form1->show();
    form1->StartRecordClick();
    int asked = 0;
    dialogs.askDiscardUnsaved = [&] {
        ++asked;
        return static_cast<int>(QMessageBox::Cancel);
    };
    QApplication::setActiveWindow(form1);
    QTest::keyClick(form1->Range, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, kPatienceMs));
    EXPECT_TRUE(form1->isVisible());

    // Save: the save dialog runs and the window closes once the log is on disk.
    const QString path = TempPath(QStringLiteral("kept.dat"));
    ChooseFileNext(path);
    dialogs.askDiscardUnsaved = [] { return static_cast<int>(QMessageBox::Save); };
    EXPECT_TRUE(form1->close());
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(ReadBytes(path), form1->Session().DataStock.Text());
}

// The question about unsaved entries stands over the main window, moved away from the screen's
// centre, whichever way the closing began. The title bar's close button reaches the window as
// the window system's close event.
struct CloseCase {
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    void (*close)(TForm1& window);
};

const CloseCase kCloseCases[] = {
    {"TheCloseButton", [](TForm1& window) { QTest::mouseClick(window.BitBtn1, Qt::LeftButton); }},
    {"TheTitleBar", [](TForm1& window) { window.windowHandle()->close(); }},
};

class ClosingQuestion : public RecorderTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingQuestion, StandsOverTheMainWindow) {
    app::SystemDialogs onScreen;  // the question as the program asks it
    app::ProgramWindows program(report, clock, beeper, onScreen);
    TForm1& window = program.form1;
    window.Timer1->stop();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint corner = window.screen()->availableGeometry().topLeft() + QPoint(40, 40);
    window.move(corner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.pos() == corner; }, 10'000));
    window.Session().DataStock.Add("1000, 012.34");

    QRect asked;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->windowHandle() && box->windowHandle()->isExposed()) {
            asked = box->geometry();
            box->button(QMessageBox::Cancel)->click();
        } else if (box && waited.elapsed() > 10'000) {
            box->reject();
        }
    });
    look.start();
    GetParam().close(window);
    look.stop();

    ASSERT_TRUE(asked.isValid()) << "no question";
    EXPECT_NEAR(asked.center().x(), window.geometry().center().x(), 2);
    EXPECT_NEAR(asked.center().y(), window.geometry().center().y(), 2);
    EXPECT_TRUE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(From, ClosingQuestion, ::testing::ValuesIn(kCloseCases),
                         testing_support::CaseName());

TEST_F(RecorderTest, SaveCancelledKeepsTheWindowOpen) {
    form1->show();
    form1->Session().DataStock.Add("1000, 012.34");
    dialogs.askDiscardUnsaved = [] { return static_cast<int>(QMessageBox::Save); };
    dialogs.exec = [](QDialog&) { return false; };
    EXPECT_FALSE(form1->close());
    dialogs.askDiscardUnsaved = [] { return static_cast<int>(QMessageBox::Discard); };
    EXPECT_TRUE(form1->close());
}

TEST_F(RecorderTest, NothingUnsavedAfterASaveOrALoad) {
    form1->Session().DataStock.Add("1000, 012.34");
    ChooseFileNext(TempPath(QStringLiteral("a.dat")));
    form1->SaveDataClick();
    int asked = 0;
    dialogs.askDiscardUnsaved = [&] { return ++asked, static_cast<int>(QMessageBox::Cancel); };
    form1->show();
    EXPECT_TRUE(form1->close());
    EXPECT_EQ(asked, 0);
}

TEST_F(RecorderTest, PrintGivesOnePageAndCancelPrintsNothing) {
    const QString pdf = TempPath(QStringLiteral("window.pdf"));
    // Cancelled with a file chosen: nothing may reach it.
    int shown = 0;
    dialogs.exec = [&](QDialog& dialog) {
        auto& print = static_cast<QPrintDialog&>(dialog);
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(pdf);
        return ++shown, false;
    };
    form1->PrintWindowClick();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    dialogs.exec = [&](QDialog& dialog) {
        auto& print = static_cast<QPrintDialog&>(dialog);
        EXPECT_FALSE(print.testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(print.testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(print.testOption(QAbstractPrintDialog::PrintPageRange));
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(pdf);
        print.printer()->setResolution(600);
        return true;
    };
    form1->show();
    form1->PrintWindowClick();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page/") + bytes.count("/Type /Page "),
              1);
}

// Looked at as shown, with its options opened: no control chooses pages.
TEST_F(RecorderTest, ThePrintDialogOffersNoPageRangeForAJobTitledRecord) {
    QStringList offered;
    QString title;
    dialogs.exec = [&](QDialog& dialog) {
        dialog.show();
        for (auto* button : dialog.findChildren<QPushButton*>()) {
            if (button->text().endsWith(QStringLiteral(">>"))) button->click();
        }
        for (auto* control : dialog.findChildren<QWidget*>()) {
            if (control->isVisible()) offered << control->objectName();
        }
        title = static_cast<QPrintDialog&>(dialog).printer()->docName();
        dialog.hide();
        return false;
    };
    form1->show();
    form1->PrintWindowClick();
    ASSERT_TRUE(offered.contains(QStringLiteral("copies")));
    for (const char* range :
         {"gbPrintRange", "printAll", "printRange", "from", "to", "pagesRadioButton",
          "pagesLineEdit", "printSelection", "printCurrentPage", "filename"})
        EXPECT_FALSE(offered.contains(QString::fromLatin1(range))) << range;
    EXPECT_EQ(title, QStringLiteral("record"));
}

TEST(PrintedSize, ScalesByThePrintersResolutionOverTheScreens) {
    EXPECT_EQ(app::PrintedSize({632, 453}, 96, 96, 600, 600), QSize(3950, 2831));
    EXPECT_EQ(app::PrintedSize({632, 453}, 96, 96, 300, 600), QSize(1975, 2831));
    EXPECT_EQ(app::PrintedSize({800, 600}, 96, 96, 96, 96), QSize(800, 600));
}

TEST(PrintImage, APrinterThatCannotStartIsReported) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
    EXPECT_THROW(app::PrintImage(printer, QImage(10, 10, QImage::Format_RGB32), 96, 96),
                 core::Error);
}

TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersThatSortAfterIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"ends)", "ends)"},
        {"ends!", "ends!"},
        {"'' は数値ではありません", "'' は数値ではありません."},
        {"", ""},
        {"x/", "x/."},
        {"x-", "x-"},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(app::ReportText(QString::fromUtf8(message)), QString::fromUtf8(shown)) << message;
}

// Ticks go on while the box is up; their errors do not pile up further boxes.
TEST_F(RecorderTest, FailingTicksWhileAReportIsOpenGiveOneBox) {
    ConnectMeter();
    form1->Range->setText(QStringLiteral("abc"));
    form1->StartRecordClick();
    std::string ticksSeenWhileOpen;
    report.SetPresenter([&](const QString& text) {
        reports.append(text);
        // Three more ticks of the window's own timer, the clock a tick on before each.
        for (int i = 0; i < 3; ++i) {
            clock.Advance(500);
            const std::string before = form1->Session().PastTicks;
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return form1->Session().PastTicks != before; }, kPatienceMs));
        }
        ticksSeenWhileOpen = form1->Session().PastTicks;
        form1->Timer1->stop();
    });
    form1->Timer1->start();
    clock.Advance(500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ticksSeenWhileOpen.empty(); }, kPatienceMs));
    EXPECT_TRUE(RunUntilIdle());
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first(), QStringLiteral("'abc' は有効な浮動小数点数ではありません."));
    EXPECT_GE(core::StrToInt(ticksSeenWhileOpen), 1500);
}

}  // namespace

namespace {

using testing_support::ExpectError;
using testing_support::ReadBytes;
using testing_support::RecorderTest;

TEST_F(RecorderTest, FileDialogsCarryTheirTypesAndRememberTheLastChoice) {
    QFileDialog& save = form1->SaveDialog1();
    QFileDialog& open = form1->OpenDialog1();
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    ASSERT_EQ(save.nameFilters().size(), 4);
    EXPECT_EQ(save.nameFilters()[3], QStringLiteral("CSV (*.csv) (*.csv)"));
    ASSERT_EQ(open.nameFilters().size(), 3);
    for (QFileDialog* dialog : {&save, &open}) {
        EXPECT_TRUE(dialog->nameFilters()[0].startsWith(QStringLiteral("テキストデータ(*.dat)")));
        EXPECT_TRUE(dialog->nameFilters()[1].startsWith(QStringLiteral("テキスト(*.txt)")));
        EXPECT_TRUE(dialog->nameFilters()[2].startsWith(QStringLiteral("すべて(*.*)")));
        EXPECT_TRUE(dialog->nameFilters()[0].startsWith(dialog->selectedNameFilter()));
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("dat"));
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                  QStringLiteral("*.dat"));
    }

    const QString path = TempPath(QStringLiteral("first.txt"));
    dialogs.exec = [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        files.selectNameFilter(files.nameFilters()[1]);
        files.selectFile(path);
        return true;
    };
    form1->SaveDataClick();
    QStringList offered;
    QString type;
    dialogs.exec = [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        offered = files.selectedFiles();
        type = files.selectedNameFilter();
        return false;
    };
    form1->SaveDataClick();
    EXPECT_EQ(offered, QStringList{path});
    EXPECT_TRUE(type.startsWith(QStringLiteral("テキスト(*.txt)")));
}

// The CSV type writes the log as CSV, with the extension of the type, and leaves the log as
// unsaved as it was.
TEST_F(RecorderTest, TheCsvTypeExportsTheLogAndLeavesItUnsaved) {
    form1->Session().DataStock.Add(core::RecordHeader({"notes", "1800", "10:00:00", "10"}, true));
    form1->Session().DataStock.Add("500, 005.00");
    dialogs.exec = [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        files.selectNameFilter(files.nameFilters()[3]);
        emit files.filterSelected(files.nameFilters()[3]);
        files.selectFile(TempPath(QStringLiteral("export")));
        return true;
    };
    form1->SaveDataClick();
    EXPECT_EQ(ReadBytes(TempPath(QStringLiteral("export.csv"))),
              "record,start,elapsed_s,time_of_day,reading,percent\r\n"
              "1,10:00:00,0.500,10:00:00.500, 005.00,50\r\n");
    EXPECT_TRUE(form1->Session().DataStock.Modified());
    EXPECT_FALSE(QFileInfo::exists(TempPath(QStringLiteral("export.dat"))));
}

TEST_F(RecorderTest, DataFileFailuresAreReportedAndLoseNothing) {
    form1->Session().DataStock.Add("1000, 012.34");
    std::string chosen;
    dialogs.exec = [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        files.selectFile(TempPath(QStringLiteral("no/such/folder/x.dat")));
        chosen = files.selectedFiles().value(0).toStdString();
        return true;
    };
    ExpectError<core::FileError>([&] { form1->SaveDataClick(); },
                                 [&] { return "ﾌｧｲﾙ " + chosen + " を作成できません"; });
    ExpectError<core::FileError>([&] { form1->ReadDataClick(); },
                                 [&] { return "ﾌｧｲﾙ " + chosen + " は開けません"; });
    EXPECT_TRUE(chosen.ends_with("no/such/folder/x.dat")) << chosen;
    EXPECT_EQ(form1->Session().DataStock.Text(), "1000, 012.34\r\n");
    EXPECT_TRUE(form1->Session().DataStock.Modified());
}

}  // namespace
