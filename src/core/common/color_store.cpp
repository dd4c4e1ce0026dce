#include "common/color_store.h"

namespace vistrel {

void ColorStore::setColor(std::int32_t color) {
    if (color == m_color) {
        return;
    }
    m_color = color;
    if (m_observer) {
        m_observer();
    }
}

std::string colorHex(std::int32_t color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto value = static_cast<std::uint32_t>(color);
    std::string hex;
    for (const int shift : {0, 8, 16}) {
        const std::uint32_t channel = (value >> shift) & 0xFFU;
        hex.push_back(kDigits[channel >> 4U]);
        hex.push_back(kDigits[channel & 0xFU]);
    }
    return hex;
}

} // namespace vistrel
