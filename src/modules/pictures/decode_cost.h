#pragma once

#include <cstdint>
#include <string>

namespace vistrel {

// What a picture's header says about the memory its decoding takes.
struct DecodeShape {
    // The libvips loader that reads it, such as "jpegload_buffer".
    std::string loader;
    // One frame.
    int width = 0;
    int height = 0;
    // The frames decoded: all of an animation that stays one, else 1.
    int frames = 1;
    int bands = 3;
    int sampleBytes = 1;
    // A progressive JPEG or an interlaced PNG: decoded whole before any line is ready.
    bool interlaced = false;
    // A JPEG's chroma subsampling, such as "4:2:0"; empty when unknown.
    std::string chromaSubsampling;
    // A HEIF's coding, "hevc" or "av1".
    std::string compression;
    // The long edge of the largest copy made, which an animation is decoded at.
    int displayLongEdge = 1600;
    // The size of the file, which is held in memory while the picture is made.
    std::uint64_t fileBytes = 0;
};

// Bytes of memory that making the copies of such a picture takes at its peak, estimated
// from measurements of libvips 8.14: a baseline JPEG or a WebP is decoded a few lines at a
// time and shrunk while decoding; a progressive JPEG, an interlaced PNG, a GIF, a HEIF and
// a BMP are held whole, at several bytes a pixel.
std::uint64_t decodeCost(const DecodeShape& shape);

} // namespace vistrel
