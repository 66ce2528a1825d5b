#include "app/data_file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>

#include "app/settings_file.h"

namespace app {
namespace {

const QString kFolderKey = QStringLiteral("dataFiles/folder");

}  // namespace

bool HoldsWildcard(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

DataFileDialog::DataFileDialog(QWidget* parent, const char* name, AcceptMode mode,
                               const QStringList& filters)
    : QFileDialog(parent) {
    setObjectName(QString::fromLatin1(name));
    setAcceptMode(mode);
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setOption(QFileDialog::DontConfirmOverwrite);
    setNameFilters(filters);
    setDefaultSuffix(QStringLiteral("dat"));
    const QString folder = SettingsFile().value(kFolderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) setDirectory(folder);
    selectFile(QStringLiteral("*.dat"));
}

// The name as typed, without the default extension the dialog itself would add.
QString DataFileDialog::TypedFile() {
    const QString suffix = defaultSuffix();
    setDefaultSuffix({});
    const QString file = selectedFiles().value(0);
    setDefaultSuffix(suffix);
    return file;
}

QString DataFileDialog::ChosenFile() {
    const QString typed = TypedFile();
    if (typed.isEmpty() || HoldsWildcard(QFileInfo(typed).fileName())) return {};
    if (acceptMode() == AcceptSave) return selectedFiles().value(0);
    const QFileInfo info(typed);
    if (info.exists() || info.fileName().contains(QLatin1Char('.'))) return typed;
    return typed + QLatin1Char('.') + defaultSuffix();
}

void DataFileDialog::Remember(const QString& file) {
    selectFile(file);
    SettingsFile().setValue(kFolderKey, QFileInfo(file).absolutePath());
}

// The pattern lists the matching files of its folder; the file type chosen stays as it was. A
// "[" in it stands for itself, as in a name.
void DataFileDialog::ApplyAsFilter(const QString& file) {
    const QFileInfo pattern(file);
    if (pattern.absoluteDir() != directory() && pattern.absoluteDir().exists())
        setDirectory(pattern.absoluteDir());
    if (auto* model = findChild<QFileSystemModel*>())
        model->setNameFilters(
            {pattern.fileName().replace(QLatin1Char('['), QStringLiteral("[[]"))});
    selectFile(pattern.fileName());
}

void DataFileDialog::accept() {
    const QString typed = TypedFile();
    if (HoldsWildcard(QFileInfo(typed).fileName())) {
        HidePopups();
        ApplyAsFilter(typed);
        return;
    }
    QFileDialog::accept();
}

void DataFileDialog::done(int result) {
    HidePopups();
    QFileDialog::done(result);
}

// A completion list is a window of its own and would otherwise outlive the dialog on screen.
void DataFileDialog::HidePopups() {
    for (QCompleter* completer : findChildren<QCompleter*>()) {
        if (completer->popup()) completer->popup()->hide();
    }
}

}  // namespace app
