/*
 * Opens a module with dlopen, resolving its symbols at once and keeping them local, and returns
 * one entry. It throws RunError with dlerror's text when opening or lookup fails.
 */
#include "module_loader.h"

#include "run_error.h"

#include <dlfcn.h>

namespace vistrel {

void* loadModuleEntry(const std::string& modulePath, const char* symbol, const std::string& what) {
    void* handle = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle == nullptr ? nullptr : dlsym(handle, symbol);
    if (entry == nullptr) {
        const std::string reason = dlerror();
        throw RunError("Cannot load the " + what + " \"" + modulePath + "\": " + reason, modulePath,
                       reason);
    }
    return entry;
}

} // namespace vistrel
