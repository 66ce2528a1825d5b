#pragma once
// How much room a control gives its text, by the style's own content rectangles, and how wide
// its texts are in a font: the yardstick of the caption tests and of the caption-width table.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace testing_support {

// The widget's own style option, as it paints itself with it.
template <typename Widget, typename Option>
Option StyleOptionOf(const Widget* widget) {
    struct Access : Widget {
        static void Init(const Widget* w, Option* option) {
            (w->*(&Access::initStyleOption))(option);
        }
    };
    Option option;
    Access::Init(widget, &option);
    return option;
}

// A line edit keeps a fixed 2-pixel margin inside its contents on either side and one pixel
// for the cursor after the text; wider text scrolls and loses its first characters.
constexpr int kLineEditInnerMargins = 2 * 2 + 1;

inline int LineEditRoom(const QLineEdit* edit) {
    const auto option = StyleOptionOf<QLineEdit, QStyleOptionFrame>(edit);
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - kLineEditInnerMargins;
}

inline int ButtonRoom(const QAbstractButton* button) {
    QStyle* style = button->style();
    if (auto* push = qobject_cast<const QPushButton*>(button)) {
        const auto option = StyleOptionOf<QPushButton, QStyleOptionButton>(push);
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        // The icon and a 4-pixel gap sit beside the text.
        const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
        return contents.width() - icon;
    }
    if (auto* check = qobject_cast<const QCheckBox*>(button)) {
        const auto option = StyleOptionOf<QCheckBox, QStyleOptionButton>(check);
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
    }
    auto* radio = qobject_cast<const QRadioButton*>(button);
    const auto option = StyleOptionOf<QRadioButton, QStyleOptionButton>(radio);
    return style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width();
}

// The title runs from the style's label position; the frame leaves as much on its right.
inline int GroupBoxRoom(const QGroupBox* box) {
    const auto option = StyleOptionOf<QGroupBox, QStyleOptionGroupBox>(box);
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    return box->width() - 2 * label.left();
}

inline int MemoRoom(const QPlainTextEdit* memo) {
    return memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
}

// The room of a control for its texts; 0 for a control that shows none.
inline int CaptionRoom(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->contentsRect().width();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        if (combo->lineEdit()) return LineEditRoom(combo->lineEdit());
        const auto option = StyleOptionOf<QComboBox, QStyleOptionComboBox>(combo);
        return combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .width();
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return LineEditRoom(edit);
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return ButtonRoom(button);
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return GroupBoxRoom(box);
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return MemoRoom(memo);
    return 0;
}

// Every text the control can show as it stands: a drop-down's items too, a memo's lines.
inline QStringList CaptionsOf(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return {label->text()};
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        QStringList texts{combo->currentText()};
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return {edit->text()};
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return {button->text()};
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return {box->title()};
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->toPlainText().split(QLatin1Char('\n'));
    return {};
}

// The widest of the control's texts in this font, to the whole pixel its last glyph reaches; a
// button's "&" marks its mnemonic and takes no room.
inline int CaptionAdvance(const QWidget* control, const QFont& font) {
    const QFontMetricsF metrics(font);
    const bool mnemonic = qobject_cast<const QAbstractButton*>(control);
    qreal widest = 0;
    for (QString text : CaptionsOf(control)) {
        if (mnemonic) text.remove(QLatin1Char('&'));
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return static_cast<int>(std::ceil(widest));
}

// The controls of a window that show a text, in the order they were made; a drop-down's own
// field counts as part of the drop-down.
inline QList<QWidget*> CaptionedControls(const QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !qobject_cast<QComboBox*>(w->parentWidget()) &&
            !CaptionsOf(w).join(QString()).isEmpty())
            controls.append(w);
    }
    return controls;
}

}  // namespace testing_support
