#pragma once

#include <string>

namespace vistrel {

struct AppLayout;

// The parts of the program built as modules of their own, each loaded only by what needs it:
// the window (Qt), the picture maker (libvips), the metadata reader (Exiv2) and the clip maker
// (FFmpeg). All lie in the layout's module folder, beside the executable when built and in
// lib/vistrel when
// installed.
enum class AppModule { Window, Pictures, Metadata, Video };

// The window module's file name and entry point, which the executable and the module agree
// on (window_entry.h gives the entry's type).
inline constexpr char kWindowModuleName[] = "vistrel_window.so";
inline constexpr char kWindowEntryName[] = "vistrelRunWindow";
// The modules of the picture maker (libvips), the metadata reader (Exiv2) and the clip maker
// (FFmpeg).
inline constexpr char kPicturesModuleName[] = "vistrel_pictures.so";
inline constexpr char kMetadataModuleName[] = "vistrel_metadata.so";
inline constexpr char kVideoModuleName[] = "vistrel_video.so";

// Where the module lies in the layout.
std::string modulePath(const AppLayout& layout, AppModule module);

// Loads the module from the layout's module folder (kept loaded for the rest of the
// program: the objects it makes run its code) and returns its entry point. Throws RunError
// naming the module's file and the loader's reason when it cannot be loaded.
void* loadModuleEntry(const AppLayout& layout, AppModule module);

} // namespace vistrel
