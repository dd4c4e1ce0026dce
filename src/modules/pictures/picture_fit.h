#pragma once

#include <vips/vips8>

namespace vistrel {

// How much each axis of a picture shrinks to fit a box in its proportions; 1 where it fits
// already, and never so much that an axis goes below one pixel.
struct FitShrink {
    double horizontal = 1;
    double vertical = 1;
};

// The shrink of a width x height picture into a boxWidth x boxHeight box. libvips' own
// thumbnails reckon the same way, so copies made either way have the same size.
FitShrink fitShrink(int width, int height, int boxWidth, int boxHeight);

// The factor a JPEG is shrunk by while decoding (1, 2, 4 or 8) when it shrinks by shrink in
// all: at least a factor of 2 is left to the Lanczos3 step, since the decoder's own shrink
// is a block average that would leave the copy too sharp.
int jpegShrinkOnLoad(double shrink);

// image (upright already, in sRGB or grey) shrunk with kernel to fit the box; a smaller
// one is left as it is. Transparency is premultiplied while shrinking, so that transparent
// pixels lend no colour to their neighbours.
vips::VImage shrunkToFit(const vips::VImage& image, int boxWidth, int boxHeight, VipsKernel kernel);

} // namespace vistrel
