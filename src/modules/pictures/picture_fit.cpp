/*
 * Works out how far a picture must shrink to fit a box and shrinks it with libvips, using one
 * factor from the tighter side, capped per axis, and premultiplying transparency before averaging.
 */
#include "picture_fit.h"

#include <algorithm>

namespace vistrel {

using vips::VImage;

FitShrink fitShrink(int width, int height, int boxWidth, int boxHeight) {
    // 4000×3000 into 1600×1600 gives max(1, 2.5, 1.875) = 2.5 on both axes.
    const double shrink = std::max(
        {1.0, static_cast<double>(width) / boxWidth, static_cast<double>(height) / boxHeight});
    // The cap keeps a side at one pixel or more: 10000×1 into 100×100 shrinks 100 horizontally but
    // only 1 vertically.
    return {std::min(shrink, static_cast<double>(width)),
            std::min(shrink, static_cast<double>(height))};
}

int jpegShrinkOnLoad(double shrink) {
    for (const int factor : {8, 4, 2}) {
        // Leaves at least a factor of 2 to the resize: shrink 5 gives 2, shrink 16 gives 8.
        if (shrink >= 2.0 * factor) {
            return factor;
        }
    }
    return 1;
}

VImage shrunkToFit(const VImage& image, int boxWidth, int boxHeight, VipsKernel kernel) {
    const FitShrink shrink = fitShrink(image.width(), image.height(), boxWidth, boxHeight);
    auto options = [&] {
        return VImage::option()->set("vscale", 1.0 / shrink.vertical)->set("kernel", kernel);
    };
    if (!image.has_alpha() || shrink.horizontal == 1.0 || shrink.vertical == 1.0) {
        return image.resize(1.0 / shrink.horizontal, options());
    }
    const VipsBandFormat format = image.format();
    // Cast back because premultiplying changes the band format.
    return image.premultiply()
        .resize(1.0 / shrink.horizontal, options())
        .unpremultiply()
        .cast(format);
}

} // namespace vistrel
