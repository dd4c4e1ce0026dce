#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vistrel {

// The single store of the text colour: a 24-bit value with red in bits 0-7, green in
// bits 8-15 and blue in bits 16-23, black (0) until something sets it. The colour dialog
// opens on it and every generated line reads it afresh.
class ColorStore {
public:
    std::int32_t color() const { return m_color; }
    void setColor(std::int32_t color);

    // Called after every change of the colour.
    void setChangeObserver(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    std::int32_t m_color = 0;
    std::function<void()> m_observer;
};

// A colour's three channels, 0 to 255 each.
struct ColorChannels {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The value of the channels, and the channels of a value (bits above 23 are not read).
std::int32_t colorValue(const ColorChannels& channels);
ColorChannels colorChannels(std::int32_t color);

// Six upper-case hexadecimal digits, red, green, blue: 255 gives "FF0000".
std::string colorHex(std::int32_t color);

} // namespace vistrel
