#pragma once
// The font of both windows: "ＭＳ Ｐゴシック" 12 px, with Japanese stand-ins where it is missing.

#include <QFont>
#include <QStringList>

namespace app {

inline QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

}  // namespace app
