// Any text as a --text-color value: six hexadecimal digits (after an optional '#') give the
// colour with red in the low byte, anything else gives nothing.
#include "batch_command.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The expected value, worked out a byte at a time: -1 unless the digits are RRGGBB.
long expectedColor(const std::string& text) {
    const std::size_t start = text.starts_with('#') ? 1 : 0;
    if (text.size() != start + 6) {
        return -1;
    }
    long color = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int high = hexValue(text[start + 2 * channel]);
        const int low = hexValue(text[start + 2 * channel + 1]);
        if (high < 0 || low < 0) {
            return -1;
        }
        color |= static_cast<long>(high * 16 + low) << (8 * channel);
    }
    return color;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = vistrel::parseTextColor(text);
    const long color = parsed ? *parsed : -1;
    vistrel::fuzzCheck(!parsed || (color >= 0 && color <= 0xFFFFFF), "a colour is 24 bits");
    vistrel::fuzzCheck(color == expectedColor(text), "a colour is RRGGBB with red lowest");
    return 0;
}
