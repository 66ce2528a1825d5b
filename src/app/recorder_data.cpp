// The record log's sample lines and its data file dialogs.

#include <QFileInfo>

#include "app/data_file_dialog.h"
#include "app/decimal_separator.h"
#include "app/error_report.h"
#include "app/recorder.h"
#include "core/csv_export.h"
#include "core/data_file.h"
#include "core/record_format.h"

namespace {

// Runs a file dialog and gives the confirmed file's full path, or nothing when cancelled.
QString ChooseFile(app::DataFileDialog& dialog, const std::function<bool(QDialog&)>& exec) {
    if (!exec(dialog)) return {};
    const QString file = dialog.ChosenFile();
    if (!file.isEmpty()) dialog.Remember(file);
    return file;
}

// Shown as "CSV (*.csv)", like the other types, which carry their pattern in their label.
const QString kCsvLabel = QStringLiteral("CSV (*.csv)");
const QString kCsvType = kCsvLabel + QStringLiteral(" (*.csv)");

// The dialog tells its type by the label it shows or by the whole type.
bool IsCsvType(const QString& type) {
    return type.startsWith(kCsvLabel);
}

}  // namespace

app::DataFileDialog& TForm1::SaveDialog1() {
    if (!saveDialog_) {
        saveDialog_ = new app::DataFileDialog(this, "SaveDialog1", QFileDialog::AcceptSave,
                                              {QStringLiteral("テキストデータ(*.dat) (*.dat)"),
                                               QStringLiteral("テキスト(*.txt) (*.txt)"),
                                               QStringLiteral("すべて(*.*) (*)"), kCsvType});
        // A name typed without extension takes the one of the type chosen.
        QObject::connect(saveDialog_, &QFileDialog::filterSelected, saveDialog_,
                         [dialog = saveDialog_](const QString& type) {
                             dialog->setDefaultSuffix(IsCsvType(type) ? QStringLiteral("csv")
                                                                      : QStringLiteral("dat"));
                         });
    }
    return *saveDialog_;
}

// The open dialog's patterns "*.da" and "*.tx" match the extensions they begin.
app::DataFileDialog& TForm1::OpenDialog1() {
    if (!openDialog_)
        openDialog_ = new app::DataFileDialog(
            this, "OpenDialog1", QFileDialog::AcceptOpen,
            {QStringLiteral("テキストデータ(*.dat) (*.da*)"),
             QStringLiteral("テキスト(*.txt) (*.tx*)"), QStringLiteral("すべて(*.*) (*)")});
    return *openDialog_;
}

void TForm1::LogSample(const std::string& ticks, const std::string& reading) {
    DataStock.Add(core::SampleLine(ticks, reading));
}

// The CSV type exports the log: the log itself stays unsaved.
void TForm1::SaveDataClick() {
    const QString path = ChooseFile(SaveDialog1(), ExecDialog);
    if (path.isEmpty()) return;
    if (IsCsvType(SaveDialog1().selectedNameFilter())) {
        core::ExportCsv(DataStock, path.toStdString(), app::DecimalSeparator());
        return;
    }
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
    ReportCutLoad(path.toStdString());
}

// The load itself succeeded; the report tells that the file held more than was taken.
void TForm1::ReportCutLoad(const std::string& path) const {
    if (const auto zero_at = DataStock.LoadZeroAt())
        app::ErrorReport::Instance().Show(
            QString::fromStdString(core::CutLoadMessage(path, *zero_at)));
}
