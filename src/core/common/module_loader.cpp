/*
 * Opens the program's shared modules with dlopen and returns each one's entry symbol. moduleFile
 * gives a module's file name, entry symbol and message word, modulePath joins the file name to the
 * layout's module folder, and loadModuleEntry opens that path and looks the symbol up.
 */
#include "common/module_loader.h"

#include "common/app_layout.h"
#include "common/path_helpers.h"
#include "common/run_error.h"

#include <dlfcn.h>

namespace vistrel {

namespace {

struct ModuleFile {
    const char* fileName;
    const char* entryName;
    // How messages call it.
    const char* what;
};

ModuleFile moduleFile(AppModule module) {
    switch (module) {
    case AppModule::Window:
        return {kWindowModuleName, kWindowEntryName, "window"};
    case AppModule::Pictures:
        return {kPicturesModuleName, "vistrelMakePictureProcessor", "picture maker"};
    case AppModule::Video:
        return {kVideoModuleName, "vistrelMakeClipProcessor", "clip maker"};
    case AppModule::Metadata:
        // Metadata leaves the switch to share the return below, so every value, and any other,
        // yields a ModuleFile.
        break;
    }
    return {kMetadataModuleName, "vistrelMakeMetadataReader", "metadata reader"};
}

} // namespace

std::string modulePath(const AppLayout& layout, AppModule module) {
    return joinPath(layout.moduleFolder, moduleFile(module).fileName);
}

void* loadModuleEntry(const AppLayout& layout, AppModule module) {
    const ModuleFile file = moduleFile(module);
    const std::string path = modulePath(layout, module);
    // RTLD_NOW resolves every symbol at once, so a module with unmet dependencies fails here
    // rather than on first use; RTLD_LOCAL keeps its symbols from modules loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle == nullptr ? nullptr : dlsym(handle, file.entryName);
    // One check covers both a failed open and a missing symbol, and in either case dlerror holds
    // the reason.
    if (entry == nullptr) {
        const std::string reason = dlerror();
        throw RunError("Cannot load the " + std::string(file.what) + " \"" + path + "\": " + reason,
                       path, reason);
    }
    return entry;
}

} // namespace vistrel
