#pragma once

namespace vistrel {

// An option that is off, on, or greyed (shown ticked but dimmed, as a project file may
// store it). Only On counts as on.
enum class Choice { Off = 0, On = 1, Greyed = 2 };

// The value a project file stores for a choice, and back; values outside 0..2 give Off.
inline int choiceNumber(Choice choice) {
    return static_cast<int>(choice);
}
inline Choice choiceFromNumber(int number) {
    return number == 1 ? Choice::On : number == 2 ? Choice::Greyed : Choice::Off;
}
// Whether a choice counts as on.
inline bool isOn(Choice choice) {
    return choice == Choice::On;
}

// The values of the settings with a list of choices, which every stage may read; their words
// are in choice_words.h.

// How many pictures a gallery page holds.
enum class PageLayout { Two = 2, Six = 6, Twelve = 12 };

// How web-ready pages lay out their pictures: in rows filled edge to edge at a common
// height, or in a grid of equal boxes.
enum class PictureGrid { Rows, Boxes };

// Where a new run takes each picture's default caption from.
enum class CaptionSource { FileName, Metadata };

// The order in which a new run numbers and places the pictures.
enum class PictureOrder {
    // The listing's own order: letters compared without case, character by character.
    Name,
    // As people read numbers: "pic 2" before "pic 10".
    Natural,
    // By the time the picture was taken, earliest first.
    DateTaken,
};

} // namespace vistrel
