// Qt's own dialogs and buttons speak Japanese, as the windows do; without the catalogues the
// program goes on in English.

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/recorder_application.h"
#include "recorder_fixture.h"

namespace {

using testing_support::RecorderTest;

TEST(QtTranslations, MissingOrUnreadableCataloguesAreLeftOut) {
    QTemporaryDir empty;
    EXPECT_TRUE(app::LoadQtTranslations(empty.path()).empty());
    QTemporaryDir broken;
    for (const char* name : {"qtbase_ja.qm", "qtserialport_ja.qm"}) {
        QFile file(broken.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a catalogue");
    }
    EXPECT_TRUE(app::LoadQtTranslations(broken.path()).empty());
}

TEST(QtTranslations, BothCataloguesLoadFromQtsFolder) {
    const auto loaded = app::LoadQtTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    ASSERT_EQ(loaded.size(), 2u);
    for (const auto& translator : loaded)
        EXPECT_TRUE(translator->language().startsWith(QStringLiteral("ja")))
            << translator->language().toStdString();
}

TEST_F(RecorderTest, TheUnsavedRecordQuestionAsksInJapanese) {
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (auto button : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
            captions << box->button(button)->text();
        box->reject();
    });
    // The fixture's window answers the question itself; the program's dialogs ask it on screen.
    app::SystemDialogs().AskDiscardUnsaved(*form1);
    EXPECT_EQ(captions, QStringList({"保存", "変更を破棄", "キャンセル"}));
}

TEST_F(RecorderTest, TheSaveDialogSpeaksJapanese) {
    QString fileName, cancel;
    dialogs.exec = [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        fileName = files.labelText(QFileDialog::FileName);
        cancel = files.labelText(QFileDialog::Reject);
        return false;
    };
    form1->SaveDataClick();
    EXPECT_EQ(fileName, QStringLiteral("ファイル名(&N):"));
    EXPECT_EQ(cancel, QStringLiteral("キャンセル"));
}

}  // namespace
