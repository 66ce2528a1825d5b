// The error report's box: captioned "record", above the main window, never blocking it, only
// one at a time, and showing every distinct message that arrives while it is open.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "recorder_fixture.h"
#include "support/case_name.h"
#include "support/patience.h"

namespace {

using testing_support::RecorderTest;

QList<QMessageBox*> OpenBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxes << box;
    }
    return boxes;
}

// Waits, with the event loop running, for the condition to hold. QTRY_* would tell Qt Test,
// not this test, when it never does.
template <typename Condition>
bool Eventually(Condition condition) {
    return QTest::qWaitFor(condition, testing_support::kPatienceMs);
}

class ErrorBoxTest : public RecorderTest {
protected:
    ErrorBoxTest() {
        report.SetPresenter(nullptr);
        report.SetOwner(form1);
        form1->show();
    }
};

// Looked at from a timer, so that a box that blocked the window in its own event loop would
// be seen blocking it.
TEST_F(ErrorBoxTest, StaysAboveTheMainWindowWhichStillTakesInput) {
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QWidget* parent = nullptr;
        Qt::WindowModality modality = Qt::ApplicationModal;
        QWidget* blocking = nullptr;
        QString typed;
    } seen;
    QTimer::singleShot(100, [&] {
        ASSERT_EQ(OpenBoxes().size(), 1);
        QMessageBox* box = OpenBoxes().first();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.parent = box->parentWidget();
        seen.modality = box->windowModality();
        seen.blocking = QApplication::activeModalWidget();
        form1->Range->setFocus();
        form1->Range->clear();
        // Through the window system, where a modal box would hold the keys back.
        for (char key : {'2', '0'})
            QTest::keyClick(form1->windowHandle(), key);
        seen.typed = form1->Range->text();
        box->button(QMessageBox::Ok)->click();
    });
    report.Show(QStringLiteral("failed"));
    ASSERT_TRUE(Eventually([&] { return !seen.title.isEmpty(); }));
    EXPECT_EQ(seen.title, QStringLiteral("record"));
    EXPECT_EQ(seen.text, QStringLiteral("failed."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.parent, form1);
    EXPECT_EQ(seen.modality, Qt::NonModal);
    EXPECT_EQ(seen.blocking, nullptr);
    EXPECT_EQ(seen.typed, QStringLiteral("20"));
    EXPECT_TRUE(Eventually([&] { return !report.IsOpen(); }));
}

// Messages that arrive while the report is open (or about to open), after the first one.
struct JoinCase {
    friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QStringList later;
    bool beforeItOpens;  // in the same handler as the first, before the box is up
    QStringList shown;   // what the report shows, oldest first
};

const JoinCase kJoinCases[] = {
    {"ADifferentMessageJoins", {"second"}, false, {"first.", "second."}},
    {"ARepeatIsNotAdded", {"first"}, false, {"first."}},
    {"EveryDistinctOneNewestLast", {"b", "first", "c", "b"}, false, {"first.", "b.", "c."}},
    {"BeforeTheBoxIsUp", {"second", "first"}, true, {"first.", "second."}},
};

class JoinedMessages : public ErrorBoxTest, public ::testing::WithParamInterface<JoinCase> {
protected:
    void ShowLater() {
        for (const QString& message : GetParam().later)
            report.Show(message);
    }
};

// One box at a time, showing every distinct message; after OK the next message has a box of
// its own.
TEST_P(JoinedMessages, AppearInTheOneOpenBox) {
    report.Show(QStringLiteral("first"));
    if (GetParam().beforeItOpens) ShowLater();
    ASSERT_TRUE(Eventually([] { return OpenBoxes().size() == 1; }));
    if (!GetParam().beforeItOpens) ShowLater();
    EXPECT_EQ(OpenBoxes().size(), 1);
    EXPECT_EQ(OpenBoxes().first()->text(), GetParam().shown.join(QLatin1Char('\n')));

    OpenBoxes().first()->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(Eventually([&] { return !report.IsOpen(); }));
    report.Show(QStringLiteral("third"));
    ASSERT_TRUE(Eventually([] { return OpenBoxes().size() == 1; }));
    EXPECT_EQ(OpenBoxes().first()->text(), QStringLiteral("third."));
}

// The presenter that stands in for the box is given the same messages, one at a time.
TEST_P(JoinedMessages, ReachTheStandInInTurn) {
    QStringList given;
    report.SetPresenter([&](const QString& text) {
        if (given.isEmpty() && !GetParam().beforeItOpens) ShowLater();
        given << text;
    });
    report.Show(QStringLiteral("first"));
    if (GetParam().beforeItOpens) ShowLater();
    ASSERT_TRUE(Eventually([&] { return !report.IsOpen(); }));
    EXPECT_EQ(given, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Report, JoinedMessages, ::testing::ValuesIn(kJoinCases),
                         testing_support::CaseName());

// While the report of a full range that is not a number is open, one of 0 fails the ticks
// with a message of its own.
TEST_F(ErrorBoxTest, ATickFailingDifferentlyIsSeenInTheOpenBox) {
    ConnectMeter();
    form1->Range->setText(QStringLiteral("abc"));
    form1->StartRecordClick();
    for (const char* range : {"abc", "0", "0"}) {
        form1->Range->setText(QString::fromLatin1(range));
        clock.Advance(500);
        app::RunGuarded(report, [&] { form1->Timer1Timer(); });
        ASSERT_TRUE(Eventually([] { return OpenBoxes().size() == 1; }));
    }
    EXPECT_EQ(OpenBoxes().first()->text(),
              QStringLiteral("'abc' は有効な浮動小数点数ではありません.\n"
                             "浮動小数点数の無効な演算."));
}

}  // namespace

namespace {

// Each report is its own: one that goes while its box is open takes the box along, and the
// next report starts with none.
TEST(FreshReport, ABoxLeftOpenGoesWithItsReport) {
    {
        app::ErrorReport left;
        left.Show(QStringLiteral("left open"));
        ASSERT_TRUE(Eventually([] { return OpenBoxes().size() == 1; }));
        left.Show(QStringLiteral("left waiting"));
    }
    EXPECT_TRUE(OpenBoxes().isEmpty());
    app::ErrorReport report;
    EXPECT_FALSE(report.IsOpen());
    QStringList given;
    report.SetPresenter([&](const QString& text) { given << text; });
    report.Show(QStringLiteral("mine"));
    ASSERT_TRUE(Eventually([&] { return !report.IsOpen(); }));
    EXPECT_EQ(given, QStringList{QStringLiteral("mine.")});
}

}  // namespace
