// Any text as a scale: it is accepted only as a plain decimal number, and a scaled box is
// given exactly when both rounded sides fit a signed 16-bit integer.
#include "common/page_layout.h"
#include "fuzz_check.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// An optional '-', digits and at most one '.', with a digit somewhere.
bool isDecimal(std::string_view text) {
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    return digit;
}

bool fits(double side) {
    return side >= std::numeric_limits<std::int16_t>::min() &&
           side <= std::numeric_limits<std::int16_t>::max();
}

void checkBoxes(double scale) {
    for (const auto layout :
         {vistrel::PageLayout::Two, vistrel::PageLayout::Six, vistrel::PageLayout::Twelve}) {
        const vistrel::PictureBox base = vistrel::unscaledPictureBox(layout);
        const double width = std::nearbyint(base.width * scale);
        const double height = std::nearbyint(base.height * scale);
        const auto box = vistrel::scaledPictureBox(layout, scale);
        vistrel::fuzzCheck(box.has_value() == (fits(width) && fits(height)),
                           "a box is given exactly when both sides fit");
        if (box) {
            vistrel::fuzzCheck(box->width == width && box->height == height,
                               "the box sides are the rounded products");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto scale = vistrel::parseScale(text);
    if (scale) {
        while (text.starts_with(' ')) {
            text.remove_prefix(1);
        }
        while (text.ends_with(' ')) {
            text.remove_suffix(1);
        }
        vistrel::fuzzCheck(isDecimal(text), "only a decimal number is a scale");
        vistrel::fuzzCheck(std::isfinite(*scale), "a scale is finite");
        checkBoxes(*scale);
    }
    // The same bytes as a double, so NaN, infinities and huge values reach the boxes too.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkBoxes(raw);
    }
    return 0;
}
