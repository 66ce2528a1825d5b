#pragma once
// The font of both windows: "ＭＳ Ｐゴシック" 12 px, with Japanese stand-ins where it is missing.
// "Ume P Gothic" comes first of them: of the P Gothic fonts Debian packages it is the one whose
// captions are closest to their widths in "ＭＳ Ｐゴシック" (the labels, sized to their captions
// in that font, are within 2 pixels of it). It is named by its Japanese name first: in a Japanese
// locale its English name also belongs to "UmePlus P Gothic", a wider font.

#include <QFont>
#include <QStringList>

namespace app {

inline QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("梅Pゴシック"),
                      QStringLiteral("Ume P Gothic"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

}  // namespace app
