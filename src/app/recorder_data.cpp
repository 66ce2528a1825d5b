// The record log's sample lines and its data file dialogs.

#include <QFileDialog>
#include <QFileInfo>

#include "app/recorder.h"

namespace {

// The labels carry their own pattern text; the pattern in force follows each label.
QFileDialog* MakeDataFileDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode,
                                const QStringList& filters) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(QStringLiteral("dat"));
    dialog->selectFile(QStringLiteral("*.dat"));
    return dialog;
}

// Runs a file dialog and gives the confirmed file's full path, or nothing when cancelled.
QString ChooseFile(QFileDialog& dialog, const std::function<bool(QDialog&)>& exec) {
    if (!exec(dialog)) return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return {};
    // Offered again next time, with the type that was chosen.
    dialog.selectFile(files.first());
    return files.first();
}

}  // namespace

QFileDialog& TForm1::SaveDialog1() {
    if (!saveDialog_)
        saveDialog_ = MakeDataFileDialog(
            this, "SaveDialog1", QFileDialog::AcceptSave,
            {QStringLiteral("テキストデータ(*.dat) (*.dat)"),
             QStringLiteral("テキスト(*.txt) (*.txt)"), QStringLiteral("すべて(*.*) (*)")});
    return *saveDialog_;
}

// The open dialog's patterns "*.da" and "*.tx" match the extensions they begin.
QFileDialog& TForm1::OpenDialog1() {
    if (!openDialog_)
        openDialog_ = MakeDataFileDialog(
            this, "OpenDialog1", QFileDialog::AcceptOpen,
            {QStringLiteral("テキストデータ(*.dat) (*.da*)"),
             QStringLiteral("テキスト(*.txt) (*.tx*)"), QStringLiteral("すべて(*.*) (*)")});
    return *openDialog_;
}

void TForm1::LogSample(const std::string& ticks, const std::string& reading) {
    DataStock.Add(ticks + "," + reading);
}

void TForm1::SaveDataClick() {
    const QString path = ChooseFile(SaveDialog1(), ExecDialog);
    if (path.isEmpty()) return;
    DataStock.SaveToFile(path.toStdString());
    logFile_ = QFileInfo(path).canonicalFilePath();
}

// The log is replaced only by a load that succeeded; a failed load keeps the record. Loading
// the file the log was last saved to or loaded from, with nothing added since, gives back the
// same entries.
void TForm1::ReadDataClick() {
    if (DataStock.Modified() && !ConfirmDiscardUnsaved()) return;
    const QString path = ChooseFile(OpenDialog1(), ExecDialog);
    if (path.isEmpty()) return;
    const QString file = QFileInfo(path).canonicalFilePath();
    const bool sameEntries = !DataStock.Modified() && !file.isEmpty() && file == logFile_;
    DataStock.LoadFromFile(path.toStdString());
    logFile_ = file;
    FollowLoadedLog(sameEntries);
}
