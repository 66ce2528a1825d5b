#include "app/caption_font.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace app {
namespace {

QFont Merging(QFont font) {
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

bool DrawsAlone(const QWidget* control) {
    return control->font().styleStrategy() & QFont::NoFontMerging;
}

QString CaptionOf(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
    return {};
}

bool HasEveryCharacter(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    for (const char32_t character : text.toUcs4()) {
        if (!metrics.inFontUcs4(character)) return false;
    }
    return true;
}

}  // namespace

QFont Alone(QFont font) {
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// Only the strategy is a field's own; the rest of its font is the window's.
void FindOtherFonts(std::initializer_list<QWidget*> fields) {
    for (QWidget* field : fields)
        field->setFont(Merging(QFont()));
}

void FindOtherFontsUnlessCaptionsFit(QWidget& window) {
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (DrawsAlone(control) && !HasEveryCharacter(control->font(), CaptionOf(control))) {
            window.setFont(Merging(window.font()));
            return;
        }
    }
}

}  // namespace app
