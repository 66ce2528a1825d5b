// The record log's sample lines and its data file dialogs.

#include <QComboBox>

#include "app/data_file_dialog.h"
#include "app/dialogs.h"
#include "app/error_report.h"
#include "app/recorder.h"
#include "core/csv_export.h"
#include "core/data_file.h"
#include "session/decimal_separator.h"

namespace {

// Runs a file dialog and gives the confirmed file's full path, or nothing when cancelled.
QString ChooseFile(app::DataFileDialog& dialog, app::Dialogs& dialogs) {
    if (!dialogs.Exec(dialog)) return {};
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

// The file types of the data file, in the order the save dialog offers them.
const QStringList kSaveTypes = {QStringLiteral("テキストデータ(*.dat) (*.dat)"),
                                QStringLiteral("テキスト(*.txt) (*.txt)"),
                                QStringLiteral("すべて(*.*) (*)")};

QStringList SaveTypes(bool offerCsv) {
    return offerCsv ? kSaveTypes + QStringList{kCsvType} : kSaveTypes;
}

// The dialog offers the type and the name last confirmed in it, but never the CSV type: a save
// exports only where that type was chosen this time. Taking the first type instead gives a name
// offered for CSV the data file's extension.
void OfferSaveTypes(app::DataFileDialog& dialog, bool offerCsv) {
    const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    const int type = types->currentIndex();
    const bool wasCsv = IsCsvType(dialog.selectedNameFilter());
    const QString file = dialog.selectedFiles().value(0);
    dialog.setNameFilters(SaveTypes(offerCsv));
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    if (wasCsv || type < 0) return;
    dialog.selectNameFilter(kSaveTypes.value(type));
    dialog.selectFile(file);
}

}  // namespace

app::DataFileDialog& TForm1::SaveDialog1() {
    if (!saveDialog_) {
        saveDialog_ =
            new app::DataFileDialog(this, "SaveDialog1", QFileDialog::AcceptSave, SaveTypes(true));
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

void TForm1::SaveDataClick() {
    RunSaveDialog(true);
}

// The CSV type exports the log: the log itself stays unsaved.
void TForm1::RunSaveDialog(bool offerCsv) {
    app::DataFileDialog& dialog = SaveDialog1();
    OfferSaveTypes(dialog, offerCsv);
    const QString path = ChooseFile(dialog, dialogs_);
    if (path.isEmpty()) return;
    if (IsCsvType(dialog.selectedNameFilter())) {
        core::ExportCsv(session_.DataStock, path.toStdString(), app::DecimalSeparator());
        return;
    }
    session_.DataStock.SaveToFile(path.toStdString());
}

// The file is read before the question about unsaved entries, so that samples taken while the
// dialog was open are asked about too, and a load that fails asks nothing and keeps the record.
void TForm1::ReadDataClick() {
    const QString path = ChooseFile(OpenDialog1(), dialogs_);
    if (path.isEmpty()) return;
    core::RecordLog loaded(session_.DataStock.Capacity());
    std::optional<std::size_t> zero_at = loaded.LoadFromFile(path.toStdString());
    if (session_.DataStock.Modified()) {
        if (!ConfirmDiscardUnsaved()) return;
        // The question's save may have written the very file chosen: it is taken as it is now.
        if (!session_.DataStock.Modified()) zero_at = loaded.LoadFromFile(path.toStdString());
    }
    session_.TakeLoaded(loaded);
    if (zero_at) ReportCutLoad(path.toStdString(), *zero_at);
}

// The load itself succeeded; the report tells that the file held more than was taken.
void TForm1::ReportCutLoad(const std::string& path, std::size_t zero_at) const {
    report_.Show(QString::fromStdString(core::CutLoadMessage(path, zero_at)));
}
