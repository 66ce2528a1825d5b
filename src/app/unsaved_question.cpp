#include "app/unsaved_question.h"

#include <QMargins>
#include <QMessageBox>
#include <QRect>

namespace app {

int AskSaveUnsaved(QWidget& window) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("record"),
                    QStringLiteral("保存していない記録があります。\n保存しますか?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &window);
    box.setDefaultButton(QMessageBox::Save);
    box.adjustSize();
    // The box's frame is not known before it is shown: the window's own stands in for it.
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    QRect placed = box.geometry().marginsAdded(margins);
    placed.moveCenter(frame.center());
    box.move(placed.topLeft());
    return box.exec();
}

}  // namespace app
