// The data file dialogs as the user meets them: what stays on screen once one closes, and
// which folder one opens in.

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <fstream>

#include "recorder_fixture.h"
#include "support/patience.h"

namespace {

using testing_support::RecorderTest;

TEST_F(RecorderTest, NoCompletionListOutlivesTheDialog) {
    std::ofstream(TempPath(QStringLiteral("existing.dat")).toStdString()) << "x\r\n";
    bool popupShown = false;
    QList<QWidget*> popups;
    dialogs.exec = [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        files.setDirectory(folder.path());
        files.open();
        auto* edit = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const auto* model = files.findChild<QFileSystemModel*>();
        const QModelIndex shown = model->index(folder.path());
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(shown) > 0; },
                                    testing_support::kPatienceMs));
        QApplication::setActiveWindow(&files);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("exi"));
        for (QCompleter* completer : files.findChildren<QCompleter*>())
            popups.append(completer->popup());
        popupShown = QTest::qWaitFor(
            [&] {
                return std::any_of(popups.begin(), popups.end(),
                                   [](QWidget* p) { return p->isVisible(); });
            },
            testing_support::kPatienceMs);
        // The first Enter may only take the completion.
        QTest::keyClick(edit, Qt::Key_Return);
        if (files.isVisible()) QTest::keyClick(edit, Qt::Key_Return);
        return files.result() == QDialog::Accepted;
    };
    form1->SaveDataClick();
    QCoreApplication::processEvents();
    ASSERT_TRUE(popupShown);
    EXPECT_FALSE(form1->SaveDialog1().isVisible());
    for (QWidget* popup : popups)
        EXPECT_FALSE(popup->isVisible());
}

// Settings go to a folder of the test run (see main.cpp); this test leaves them empty.
TEST_F(RecorderTest, BothDialogsOpenInTheFolderLastUsedAlsoAfterARestart) {
    const QString used = TempPath(QStringLiteral("used"));
    ASSERT_TRUE(QDir().mkpath(used));
    ChooseFileNext(used + QStringLiteral("/saved.dat"));
    form1->SaveDataClick();

    // Qt's file dialogs share the last folder within one process. A restarted program starts
    // without it, which pointing a throwaway dialog elsewhere stands in for.
    windows.reset();
    QFileDialog().setDirectory(QDir::tempPath());
    BuildWindows();
    EXPECT_EQ(form1->SaveDialog1().directory().absolutePath(), used);
    EXPECT_EQ(form1->OpenDialog1().directory().absolutePath(), used);
    QSettings(QStringLiteral("record"), QStringLiteral("record")).clear();
}

}  // namespace
