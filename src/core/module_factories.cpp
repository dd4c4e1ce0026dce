/*
 * Loads the picture maker and the metadata reader modules and wraps the object each module's
 * factory returns in a unique_ptr. The picture module is looked up in moduleFolderOf(appFolder),
 * while the metadata module lies directly in appFolder.
 */
#include "app_layout.h"
#include "module_loader.h"
#include "path_helpers.h"
#include "picture_metadata.h"
#include "picture_processor.h"

namespace vistrel {

std::unique_ptr<PictureProcessor> loadPictureProcessor(const std::string& appFolder) {
    using Factory = PictureProcessor* (*)();
    const auto factory = reinterpret_cast<Factory>(
        loadModuleEntry(joinPath(moduleFolderOf(appFolder), kPicturesModuleName),
                        "vistrelMakePictureProcessor", "picture maker"));
    // loadModuleEntry throws when the entry cannot be found, so factory is never null here.
    return std::unique_ptr<PictureProcessor>(factory());
}

std::unique_ptr<MetadataReader> loadMetadataReader(const std::string& appFolder) {
    using Factory = MetadataReader* (*)();
    const auto factory = reinterpret_cast<Factory>(loadModuleEntry(
        joinPath(appFolder, kMetadataModuleName), "vistrelMakeMetadataReader", "metadata reader"));
    return std::unique_ptr<MetadataReader>(factory());
}

} // namespace vistrel
