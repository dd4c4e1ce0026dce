#include "heif_metadata_items.h"

#include <cstdint>
#include <fstream>
#include <string_view>

namespace vistrel {

namespace {

// A meta box is a few kilobytes; anything far larger is not one to scan.
constexpr std::uint64_t kMaxMetaBytes = 1 << 24;

std::uint64_t bigEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (const char byte : bytes) {
        value = (value << 8) | static_cast<unsigned char>(byte);
    }
    return value;
}

// The content of the first top-level "meta" box, walking the boxes by their sizes.
std::string metaBox(std::ifstream& file) {
    std::uint64_t offset = 0;
    char header[16];
    while (file.seekg(static_cast<std::streamoff>(offset)) && file.read(header, 8)) {
        std::uint64_t size = bigEndian({header, 4});
        std::uint64_t headerSize = 8;
        if (size == 1) {
            if (!file.read(header + 8, 8)) {
                return {};
            }
            size = bigEndian({header + 8, 8});
            headerSize = 16;
        }
        if (std::string_view(header + 4, 4) == "meta") {
            const std::uint64_t length = size == 0 ? kMaxMetaBytes : size - headerSize;
            if (size != 0 && size < headerSize) {
                return {};
            }
            std::string content(static_cast<std::size_t>(std::min(length, kMaxMetaBytes)), '\0');
            file.read(content.data(), static_cast<std::streamsize>(content.size()));
            content.resize(static_cast<std::size_t>(file.gcount()));
            return content;
        }
        if (size < headerSize) {
            return {};
        }
        offset += size;
    }
    return {};
}

} // namespace

HeifMetadataItems heifMetadataItems(const std::string& path) {
    HeifMetadataItems items;
    std::ifstream file(path, std::ios::binary);
    const std::string meta = metaBox(file);
    // Each item info entry: size, "infe", version and flags, the item's number (two bytes
    // in version 2, four in version 3), its protection index, its type; a "mime" item then
    // names itself and its content type.
    for (std::size_t at = meta.find("infe"); at != std::string::npos;
         at = meta.find("infe", at + 4)) {
        if (at < 4 || at + 16 > meta.size()) {
            continue;
        }
        const int version = static_cast<unsigned char>(meta[at + 4]);
        const std::size_t typeAt = at + (version >= 3 ? 14 : 12);
        const std::string_view type = std::string_view(meta).substr(typeAt, 4);
        const std::size_t end = at - 4 + static_cast<std::size_t>(bigEndian({&meta[at - 4], 4}));
        const std::string_view rest =
            std::string_view(meta).substr(typeAt, std::min(end, meta.size()) - typeAt);
        items.exif = items.exif || type == "Exif";
        items.xmp = items.xmp ||
                    (type == "mime" && rest.find("application/rdf+xml") != std::string_view::npos);
    }
    return items;
}

} // namespace vistrel
