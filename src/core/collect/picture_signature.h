#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vistrel {

// What the first and last bytes of a file say about it as a picture.
enum class PictureSignature {
    // A JPEG, PNG, GIF, BMP, WebP, HEIC/HEIF or AVIF that looks whole.
    Picture,
    Empty,
    // No picture signature: a text file, or a kind no browser shows.
    Unknown,
    // A JPEG that ends in the middle of its picture data: a download or copy cut short.
    CutShort,
};

// How many bytes of the start and of the end a judgement needs.
inline constexpr std::size_t kSignatureHeadBytes = 64;
inline constexpr std::size_t kSignatureTailBytes = 4096;

// Judges a file of size bytes by its first bytes (head) and its last ones (tail; may
// overlap the head in a small file). Only a JPEG's tail is looked at.
PictureSignature judgePictureBytes(std::string_view head, std::string_view tail,
                                   std::uint64_t size);

// The words for a file that is no picture: "empty", "not a picture", "cut short".
std::string signatureDetail(PictureSignature signature);

class RegularFile;

// A file no larger than this is read whole by one call when it is judged, so that its copy
// writes what was read instead of reading it again.
inline constexpr std::uint64_t kWholeReadBytes = 64 * 1024;

// Judges the open file with one small read, or two for a JPEG's tail; a file of at most
// kWholeReadBytes is read whole into wholeFile instead (left empty otherwise). nullopt when
// it cannot be read.
std::optional<PictureSignature> judgeOpenFile(const RegularFile& file, std::string& wholeFile);

// Opens the file at path (no link followed) and judges it with two small reads. nullopt
// when it cannot be opened or read: the copy that follows reports why.
std::optional<PictureSignature> readPictureSignature(const std::string& path);

} // namespace vistrel
