#pragma once

class QPainter;
class QRect;
class QWidget;

namespace vistrel {

// The program's own look: a teal ground with a soft light from the top left, yellow
// option text, and rounded skinned buttons.
namespace skin {

// Yellow text on the teal ground for a check box, its box drawn by the style as usual.
void useOptionColors(QWidget* widget);

// Paints the ground of a whole window.
void paintBackground(QPainter& painter, const QRect& rect);

// Style sheet pieces.
extern const char* const kOptionText;    // yellow on teal
extern const char* const kTitleText;     // white bold
extern const char* const kSkinnedButton; // rounded teal button with yellow text
extern const char* const kSphereButton;  // the round colour button

} // namespace skin
} // namespace vistrel
