#pragma once

#include <string>

namespace vistrel {

// Loads a module of the program (kept loaded for the rest of the program: the objects it
// makes run its code) and returns its entry `symbol`. what names the module in the message
// of the RunError thrown when it cannot be loaded.
void* loadModuleEntry(const std::string& modulePath, const char* symbol, const std::string& what);

} // namespace vistrel
