// The error report's box: captioned "record", above the main window, never blocking it, and
// only one at a time.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "recorder_fixture.h"
#include "support/idle.h"

namespace {

using testing_support::kPatienceMs;
using testing_support::RecorderTest;
using testing_support::RunUntilIdle;

QList<QMessageBox*> OpenBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxes << box;
    }
    return boxes;
}

class ErrorBoxTest : public RecorderTest {
protected:
    ErrorBoxTest() {
        app::ErrorReport::Instance().SetPresenter(nullptr);
        app::ErrorReport::Instance().SetOwner(form1.get());
        form1->show();
    }
};

// Looked at from a timer as soon as the box is up, so that a box that blocked the window in its
// own event loop would be seen blocking it.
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
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (OpenBoxes().isEmpty()) return;
        look.stop();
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
    look.start();
    app::ErrorReport::Instance().Show(QStringLiteral("failed"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return seen.title == QStringLiteral("record"); }, kPatienceMs));
    EXPECT_EQ(seen.text, QStringLiteral("failed."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.parent, form1.get());
    EXPECT_EQ(seen.modality, Qt::NonModal);
    EXPECT_EQ(seen.blocking, nullptr);
    EXPECT_EQ(seen.typed, QStringLiteral("20"));
    EXPECT_TRUE(
        QTest::qWaitFor([] { return !app::ErrorReport::Instance().IsOpen(); }, kPatienceMs));
}

TEST_F(ErrorBoxTest, OneBoxAtATimeAndANewOneAfterOk) {
    app::ErrorReport& report = app::ErrorReport::Instance();
    report.Show(QStringLiteral("first"));
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenBoxes().size() == 1; }, kPatienceMs));
    report.Show(QStringLiteral("second"));
    EXPECT_TRUE(RunUntilIdle());
    ASSERT_EQ(OpenBoxes().size(), 1);
    EXPECT_EQ(OpenBoxes().first()->text(), QStringLiteral("first."));

    OpenBoxes().first()->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !report.IsOpen(); }, kPatienceMs));
    report.Show(QStringLiteral("third"));
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenBoxes().size() == 1; }, kPatienceMs));
    EXPECT_EQ(OpenBoxes().first()->text(), QStringLiteral("third."));
}

}  // namespace
