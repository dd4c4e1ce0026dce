// The metadata reader lives in a module of its own, so that runs which read no metadata
// never load Exiv2.

#include "collect/picture_metadata.h"
#include "common/app_layout.h"
#include "common/module_loader.h"

namespace vistrel {

std::unique_ptr<MetadataReader> loadMetadataReader(const std::string& appFolder) {
    using Factory = MetadataReader* (*)();
    const auto factory = reinterpret_cast<Factory>(
        loadModuleEntry(layoutOfDataFolder(appFolder), AppModule::Metadata));
    return std::unique_ptr<MetadataReader>(factory());
}

} // namespace vistrel
