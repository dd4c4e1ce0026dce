/*
 * Loads the libvips picture processor from a shared module at run time: it opens the module in the
 * data folder's module folder, looks up its exported factory and wraps the processor that factory
 * returns in a unique_ptr. Either failure throws a RunError with the module path and the loader's
 * reason.
 */
#include "app_layout.h"
#include "path_helpers.h"
#include "picture_processor.h"
#include "run_error.h"

#include <dlfcn.h>

namespace vistrel {

std::unique_ptr<PictureProcessor> loadPictureProcessor(const std::string& appFolder) {
    const std::string module = joinPath(moduleFolderOf(appFolder), kPicturesModuleName);
    // Kept loaded for the rest of the program: the processor's code lives in it.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror is read at once, before another dl call can replace its message.
        const std::string reason = dlerror();
        throw RunError("Cannot load the picture maker \"" + module + "\": " + reason, module,
                       reason);
    }
    using Factory = PictureProcessor* (*)();
    auto factory = reinterpret_cast<Factory>(dlsym(handle, "vistrelMakePictureProcessor"));
    if (factory == nullptr) {
        const std::string reason = dlerror();
        throw RunError("Cannot load the picture maker \"" + module + "\": " + reason, module,
                       reason);
    }
    return std::unique_ptr<PictureProcessor>(factory());
}

} // namespace vistrel
