/*
 * Holds the text colour and calls one observer on each real change; free functions convert between
 * the packed 24-bit value, its three channels and six hex digits.
 */
#include "common/color_store.h"

namespace vistrel {

void ColorStore::setColor(std::int32_t color) {
    // Setting the colour it already holds leaves the observer uncalled.
    if (color == m_color) {
        return;
    }
    m_color = color;
    if (m_observer) {
        m_observer();
    }
}

std::int32_t colorValue(const ColorChannels& channels) {
    // Only a channel's low 8 bits count: red 255, green 128, blue 0 gives 0x0080FF.
    const auto byte = [](int channel) { return static_cast<std::int32_t>(channel & 0xFF); };
    return byte(channels.red) | (byte(channels.green) << 8) | (byte(channels.blue) << 16);
}

ColorChannels colorChannels(std::int32_t color) {
    const auto value = static_cast<std::uint32_t>(color);
    const auto byte = [value](unsigned shift) {
        return static_cast<int>((value >> shift) & 0xFFU);
    };
    return {byte(0), byte(8), byte(16)};
}

std::string colorHex(std::int32_t color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const ColorChannels channels = colorChannels(color);
    std::string hex;
    for (const int channel : {channels.red, channels.green, channels.blue}) {
        // Each channel is 0 to 255, so its two nibbles index the digit table: 0x0080FF gives
        // "FF8000".
        hex.push_back(kDigits[channel >> 4]);
        hex.push_back(kDigits[channel & 0xF]);
    }
    return hex;
}

} // namespace vistrel
