#pragma once
// Controls placed in pixels, as both windows lay them out, named so tests find them.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace app {

template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A label is as wide as its caption needs, and never narrower than laid out, so a stand-in
// font wider than the window's own does not cut the caption off.
inline QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* label = Place(new QLabel(caption, parent), name, geometry);
    label->resize(std::max(geometry.width(), label->sizeHint().width()), geometry.height());
    return label;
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
