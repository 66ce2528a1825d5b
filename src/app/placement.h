#pragma once
// Controls placed in pixels, as both windows lay them out, named so tests find them.

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace app {

template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A caption that the stand-in font draws wider than the control's room is drawn narrower, at
// this percent of the font's width; the control keeps its place and size.
inline void NarrowFont(QWidget* control, int stretch) {
    QFont font;
    font.setStretch(stretch);
    control->setFont(font);
}

inline QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    return Place(new QLabel(caption, parent), name, geometry);
}

// An editable drop-down shows its item of this text, or the text itself when no item has it.
inline void ShowText(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text));
    if (combo->currentText() != text) combo->setEditText(text);
}

// A text longer than the field shows from its start: what it is about, not how it ends.
inline void ShowFromStart(QLineEdit* field, const QString& text) {
    field->setText(text);
    field->setCursorPosition(0);
}

inline QLineEdit* AddEdit(QWidget* parent, const char* name, const QString& text,
                          const QRect& geometry) {
    return Place(new QLineEdit(text, parent), name, geometry);
}

// No default button: Enter in a field does not click one.
inline QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                              const QRect& geometry) {
    auto* button = Place(new QPushButton(caption, parent), name, geometry);
    button->setAutoDefault(false);
    return button;
}

inline void CentreOnScreen(QWidget* window) {
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            window->screen()->availableGeometry()));
}

}  // namespace app
