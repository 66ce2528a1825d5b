// The record log's sample lines and its data file dialogs.

#include <QFileDialog>

#include "app/recorder.h"

namespace {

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

void TForm1::LogSample(const std::string& ticks, const std::string& reading) {
    DataStock.Add(ticks + "," + reading);
}

void TForm1::SaveDataClick() {
    const QString path = ChooseFile(*saveDialog_, ExecDialog);
    if (path.isEmpty()) return;
    DataStock.SaveToFile(path.toStdString());
}

// The log is replaced only by a load that succeeded; a failed load keeps the record.
void TForm1::ReadDataClick() {
    const QString path = ChooseFile(*openDialog_, ExecDialog);
    if (path.isEmpty()) return;
    DataStock.LoadFromFile(path.toStdString());
    ownPauseMarkPending_ = false;
}
