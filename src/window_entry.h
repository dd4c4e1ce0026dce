#pragma once

// What the executable and the window module agree on: the module's file name, and the name
// and type of its entry point.

namespace vistrel {

inline constexpr char kWindowModuleName[] = "vistrel_window.so";
inline constexpr char kWindowEntryName[] = "vistrelRunWindow";

// Runs the window until it closes; returns the program's exit status.
using WindowEntry = int (*)(int argc, char** argv, const char* appFolder);

} // namespace vistrel
