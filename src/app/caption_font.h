#pragma once
// The main window draws its captions, all of them fixed texts, in its font alone, without Qt
// looking for other fonts for a character the font might lack. That look-up costs the start-up
// a search of the installed fonts by fontconfig for each script the captions are written in
// (Latin, kanji, katakana), two where the first of the window's families is not installed,
// while the fonts the window chooses from have every character of its captions. The fields,
// whose texts the user types or the meter sends, keep the look-up; and a window whose font lacks
// a character of one of its captions keeps it throughout, so that nothing drawn changes.

#include <QFont>
#include <initializer_list>

class QWidget;

namespace app {

// The font, drawing in itself alone.
QFont Alone(QFont font);

// The fields of a window whose font draws alone: their fonts find other fonts again.
void FindOtherFonts(std::initializer_list<QWidget*> fields);

// Once the window is built: its font finds other fonts again when a caption of a control that
// draws in the font alone (a label, a button, a group box) has a character the font lacks.
void FindOtherFontsUnlessCaptionsFit(QWidget& window);

}  // namespace app
