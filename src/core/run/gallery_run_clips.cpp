// The clip maker of a run: loaded only when a run meets a clip to publish.

#include "clip_processor.h"
#include "gallery_run.h"

namespace vistrel {

ClipProcessor& GalleryRun::clipProcessor() {
    if (!m_clipProcessor) {
        m_clipProcessor = loadClipProcessor(m_appFolder);
    }
    return *m_clipProcessor;
}

void GalleryRun::setClipProcessor(std::unique_ptr<ClipProcessor> processor) {
    m_clipProcessor = std::move(processor);
}

} // namespace vistrel
