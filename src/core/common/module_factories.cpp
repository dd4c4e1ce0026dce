/*
 * Builds the picture processor, clip processor and metadata reader from their modules. Each
 * function finds the module folder through the layout of the app folder and gets the module's
 * entry from loadModuleEntry. It casts that entry to a factory taking no arguments and hands the
 * object it returns to a unique_ptr that owns it. A module that cannot be loaded surfaces as the
 * RunError that loadModuleEntry throws.
 */
#include "collect/picture_metadata.h"
#include "common/app_layout.h"
#include "common/module_loader.h"
#include "make/clip_processor.h"
#include "make/picture_processor.h"

namespace vistrel {

std::unique_ptr<PictureProcessor> loadPictureProcessor(const std::string& appFolder) {
    using Factory = PictureProcessor* (*)();
    const auto factory = reinterpret_cast<Factory>(
        loadModuleEntry(layoutOfDataFolder(appFolder), AppModule::Pictures));
    return std::unique_ptr<PictureProcessor>(factory());
}

std::unique_ptr<ClipProcessor> loadClipProcessor(const std::string& appFolder) {
    using Factory = ClipProcessor* (*)();
    const auto factory =
        reinterpret_cast<Factory>(loadModuleEntry(layoutOfDataFolder(appFolder), AppModule::Video));
    return std::unique_ptr<ClipProcessor>(factory());
}

std::unique_ptr<MetadataReader> loadMetadataReader(const std::string& appFolder) {
    using Factory = MetadataReader* (*)();
    const auto factory = reinterpret_cast<Factory>(
        loadModuleEntry(layoutOfDataFolder(appFolder), AppModule::Metadata));
    return std::unique_ptr<MetadataReader>(factory());
}

} // namespace vistrel
