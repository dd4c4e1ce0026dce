#pragma once

#include "picture_processor.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace vistrel {

// What an earlier web-ready run made of each picture, so that a run over unchanged pictures
// with unchanged sizes makes no copy again. A copy is reused only while its source has the
// same path, size and modification time, the display size and thumbnail box are the same,
// and every file it wrote is still in the gallery. Kept as a hidden file in the gallery.
class WebCopyCache {
public:
    // The cache file of the gallery whose pages start with prefix.
    static std::string fileName(const std::string& prefix);

    // Reads the cache; a missing or damaged file gives an empty one.
    void load(const std::string& path);

    // The outcome of an earlier run for this job, its file names relative to the folders
    // web/ and thumbs/ of galleryFolder; empty when the picture must be made again.
    std::optional<PictureOutcome> find(const PictureJob& job,
                                       const std::string& galleryFolder) const;
    // Records an outcome whose files are named (any folder) as the processor wrote them.
    void add(const PictureJob& job, const PictureOutcome& outcome);

    std::string text() const;

private:
    using Key = std::tuple<std::string, long long, long long, long long, int, int, int>;
    static std::optional<Key> keyOf(const PictureJob& job);

    std::map<Key, PictureOutcome> m_entries;
};

} // namespace vistrel
