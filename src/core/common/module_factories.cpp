#include "app_layout.h"
#include "clip_processor.h"
#include "module_loader.h"
#include "picture_metadata.h"
#include "picture_processor.h"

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
