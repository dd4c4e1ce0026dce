// The clip maker of a run: loaded only when a run meets a clip to publish.

#include "make/clip_processor.h"
#include "run/gallery_run.h"
#include "store/staging_area.h"

namespace vistrel {

ClipProcessor& GalleryRun::clipProcessor() {
    if (!m_clipProcessor) {
        m_clipProcessor = loadClipProcessor(m_appFolder);
    }
    return *m_clipProcessor;
}

// Exiv2 cannot take a place out of a clip, and its pixels are never rewritten: a clip that
// names one, or holds a track that may (drones write their position in a subtitle or data
// track), is published only when the place is kept on request, and then said.
bool GalleryRun::settleClipOriginal(const std::string& name) {
    StagingArea& staging = m_state.out.staging;
    const std::string path = staging.currentPath(name);
    const auto info = clipProcessor().probe(path, m_settings.maxPixels(), nullptr);
    const bool place = !info || info->carriesPlace || info->otherTracks;
    if (place && !m_settings.keepLocation()) {
        staging.unstage(name);
        m_originalsWithheld.push_back(name);
        return false;
    }
    if (place) {
        m_originalsWithPlace.push_back(name);
    }
    return true;
}

int GalleryRun::clipCount() const {
    int clips = 0;
    for (const AlbumWork& album : m_albums) {
        for (const auto& [name, copies] : album.webCopies) {
            clips += copies.clipFile.empty() ? 0 : 1;
        }
    }
    return clips;
}

void GalleryRun::setClipProcessor(std::unique_ptr<ClipProcessor> processor) {
    m_clipProcessor = std::move(processor);
}

} // namespace vistrel
