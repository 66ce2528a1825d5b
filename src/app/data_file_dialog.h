#pragma once
// The file dialog of the data file buttons. Beyond a plain file dialog it never hands out a
// name holding a wildcard (accepting one filters the list instead), lets an existing file
// without extension be opened by its name, leaves nothing of itself on screen once closed, and
// opens in the folder last confirmed in either data file dialog, also after a restart.

#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace app {

class DataFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // The labels carry their own pattern text; the pattern in force follows each label.
    DataFileDialog(QWidget* parent, const char* name, AcceptMode mode, const QStringList& filters);

    // The confirmed file's full path, or nothing when the name holds a wildcard. The open
    // dialog adds the default extension only when no file of the name as typed exists.
    QString ChosenFile();

    // Offers the file next time and keeps its folder for the data file dialogs to come.
    void Remember(const QString& file);

    void accept() override;
    void done(int result) override;

private:
    QString TypedFile();
    void ApplyAsFilter(const QString& file);
    void HidePopups();
};

// True when the name holds "*" or "?", the wildcards of a typed pattern; "[" is an ordinary
// character of a file name.
bool HoldsWildcard(const QString& name);

}  // namespace app
