#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vips/vips8>

namespace vistrel {

// The kinds of file a web copy is written as.
enum class CopyKind { Jpeg, Png, Gif, WebP, Avif };

// ".jpg", ".png", ".gif", ".webp" or ".avif".
const char* extensionOf(CopyKind kind);

// One web copy, encoded in memory and not yet written.
class EncodedCopy {
public:
    // Encodes image as kind without the metadata a web copy must not carry: only the
    // animation's timing and, when there are any, the EXIF copyright and artist are kept.
    // A JPEG is baseline at quality 82 with optimised tables; transparency in it is
    // flattened on white. A WebP is lossy at quality 80, an AVIF 8-bit AV1 at quality 55,
    // both with their alpha. Throws vips::VError.
    EncodedCopy(const vips::VImage& image, CopyKind kind);

    // Writes the bytes to a new file at path (see createNewFile); a partly written file is
    // removed again. Throws RunError naming the file.
    void writeTo(const std::string& path) const;

private:
    std::unique_ptr<void, decltype(&g_free)> m_data{nullptr, g_free};
    std::size_t m_size = 0;
};

} // namespace vistrel
