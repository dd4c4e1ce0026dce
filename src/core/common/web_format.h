#pragma once

namespace vistrel {

// The file format of web copies. Every current browser shows all three; JPEG is the
// safest for display copies, WebP the smaller for thumbnails, AVIF the smallest and the
// slowest to make.
enum class WebFormat { Jpeg, Webp, Avif };

} // namespace vistrel
