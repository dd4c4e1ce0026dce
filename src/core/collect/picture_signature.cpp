#include "collect/picture_signature.h"

#include "common/regular_file.h"

#include <algorithm>
#include <array>

namespace vistrel {

namespace {

constexpr std::string_view kJpegStart("\xFF\xD8\xFF", 3);
constexpr std::string_view kPngStart("\x89PNG\r\n\x1A\n", 8);

// The brands of an ISO media file that hold a HEIF still picture (HEIC and AVIF among them).
constexpr std::array<std::string_view, 12> kHeifBrands = {
    "heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs", "mif1", "msf1", "avif", "avis"};

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

bool isBmp(std::string_view head) {
    // "BM" alone begins too many text files: the size of the header that follows must be
    // one that a BMP version has.
    if (head.size() < 18 || !head.starts_with("BM")) {
        return false;
    }
    const std::uint32_t infoSize = littleEndian32(head, 14);
    return infoSize == 12 || infoSize == 16 || infoSize == 40 || infoSize == 52 || infoSize == 56 ||
           infoSize == 64 || infoSize == 108 || infoSize == 124;
}

bool isHeif(std::string_view head) {
    if (head.size() < 16 || head.substr(4, 4) != "ftyp") {
        return false;
    }
    const std::size_t boxEnd = std::min<std::size_t>(bigEndian32(head, 0), head.size());
    const auto heifBrand = [](std::string_view brand) {
        return std::find(kHeifBrands.begin(), kHeifBrands.end(), brand) != kHeifBrands.end();
    };
    // The major brand, then the compatible brands after the minor version.
    if (heifBrand(head.substr(8, 4))) {
        return true;
    }
    for (std::size_t at = 16; at + 4 <= boxEnd; at += 4) {
        if (heifBrand(head.substr(at, 4))) {
            return true;
        }
    }
    return false;
}

bool isPictureStart(std::string_view head) {
    return head.starts_with(kJpegStart) || head.starts_with(kPngStart) ||
           head.starts_with("GIF87a") || head.starts_with("GIF89a") ||
           (head.size() >= 12 && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP") ||
           isBmp(head) || isHeif(head);
}

// Whether a JPEG with this tail got to its end. Its picture data never holds 0xFF followed
// by 0xD9 (the end marker), and a 0xFF in it is followed only by 0x00, a restart marker
// or another 0xFF; so a tail of nothing else is a file cut short in its picture data.
bool jpegTailIsWhole(std::string_view tail) {
    // Some cameras pad the file after the end marker.
    std::string_view content = tail;
    while (!content.empty() && (content.back() == '\0' || content.back() == '\xFF')) {
        content.remove_suffix(1);
    }
    // A tail of nothing but padding hides where the picture ended: it gets the benefit of
    // the doubt, since some cameras pad by more than the tail holds.
    if (content.empty() || content.ends_with("\xFF\xD9")) {
        return true;
    }
    // The end marker followed by a maker's trailer; Samsung's ends with "SEFT" and may be
    // longer than the tail.
    if (tail.find("\xFF\xD9") != std::string_view::npos || tail.ends_with("SEFT")) {
        return true;
    }
    // Bytes that no JPEG data holds: another file appended after the picture, such as the
    // video of a motion photo. The picture itself ended before them.
    for (std::size_t i = 0; i + 1 < tail.size(); ++i) {
        const auto next = static_cast<unsigned char>(tail[i + 1]);
        if (tail[i] == '\xFF' && next >= 0x01 && next <= 0xBF) {
            return true;
        }
    }
    return false;
}

} // namespace

PictureSignature judgePictureBytes(std::string_view head, std::string_view tail,
                                   std::uint64_t size) {
    if (size == 0) {
        return PictureSignature::Empty;
    }
    if (!isPictureStart(head)) {
        return PictureSignature::Unknown;
    }
    if (head.starts_with(kJpegStart) && !jpegTailIsWhole(tail)) {
        return PictureSignature::CutShort;
    }
    return PictureSignature::Picture;
}

std::string signatureDetail(PictureSignature signature) {
    switch (signature) {
    case PictureSignature::Empty:
        return "empty";
    case PictureSignature::CutShort:
        return "cut short";
    case PictureSignature::Unknown:
        return "not a picture";
    case PictureSignature::Picture:
        break;
    }
    return {};
}

std::optional<PictureSignature> judgeOpenFile(const RegularFile& file, std::string& wholeFile) {
    wholeFile.clear();
    const std::uint64_t size = file.size();
    if (size <= kWholeReadBytes) {
        std::optional<std::string> bytes = file.readAt(0, static_cast<std::size_t>(size));
        if (!bytes) {
            return std::nullopt;
        }
        wholeFile = std::move(*bytes);
        const std::string_view all(wholeFile);
        const std::size_t tail = std::min(all.size(), kSignatureTailBytes);
        return judgePictureBytes(all.substr(0, kSignatureHeadBytes), all.substr(all.size() - tail),
                                 all.size());
    }
    const std::optional<std::string> head = file.readAt(0, kSignatureHeadBytes);
    if (!head) {
        return std::nullopt;
    }
    if (!head->starts_with(kJpegStart)) {
        return judgePictureBytes(*head, {}, size);
    }
    const std::optional<std::string> tail =
        file.readAt(size - kSignatureTailBytes, kSignatureTailBytes);
    if (!tail) {
        return std::nullopt;
    }
    return judgePictureBytes(*head, *tail, size);
}

std::optional<PictureSignature> readPictureSignature(const std::string& path) {
    const RegularFile file(path, LinkPolicy::refuseLinks());
    if (!file.isOpen()) {
        return std::nullopt;
    }
    std::string wholeFile;
    return judgeOpenFile(file, wholeFile);
}

} // namespace vistrel
