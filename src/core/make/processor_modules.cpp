// The makers of copies live in modules of their own, loaded only by the runs that need them.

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

} // namespace vistrel
