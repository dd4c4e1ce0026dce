#pragma once

// What the executable and the window module agree on: the module's file name and entry point
// (with the other modules', in the module loader), and the entry point's type.

#include "common/module_loader.h"

namespace vistrel {

// Runs the window until it closes; returns the program's exit status.
using WindowEntry = int (*)(int argc, char** argv, const char* appFolder);

} // namespace vistrel
