#pragma once

namespace vistrel {

// Sets Exiv2 up once for the process: its log reaches no terminal, XMP can be read and
// written, and HEIF and AVIF files can be read.
void setUpExiv2();

// Exiv2 passes over a block it cannot decode and only says so in its log: a warning on
// this thread since the last clear marks the file's metadata as damaged.
void clearExiv2Warnings();
bool exiv2Warned();

} // namespace vistrel
