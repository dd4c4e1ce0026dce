#pragma once

#include "common/left_out_file.h"

#include <string>
#include <utility>
#include <vector>

namespace vistrel {

// What a finished run tells the user besides its table of contents.

// Pictures published under another name than their own, as (own name, published name).
std::string
renamedPicturesMessage(const std::vector<std::pair<std::string, std::string>>& renamedPictures);

// An album whose folder has the name of one of the gallery's own files, published under
// another name.
struct RenamedAlbum {
    // The folder, relative to the source folder; where it is published, relative to the
    // gallery; and what the gallery keeps under the folder's name ("a page").
    std::string folder;
    std::string published;
    std::string clashesWith;
};

// Albums published under another name than their folder's.
std::string renamedAlbumsMessage(const std::vector<RenamedAlbum>& albums);
inline constexpr const char* kRenamedAlbumsTitle = "Albums renamed";

// Pictures whose metadata could not be read, so that their caption came from the next source.
std::string metadataFallbacksMessage(int fallbacks);

// The title of the message that says what a run left out.
inline constexpr const char* kLeftOutFilesTitle = "Files left out";

// What a run left out and why: one sentence per reason, each naming up to three files, such
// as "2 files are not pictures and were left out: notes.jpg, cut.jpg." maxPixels is the
// run's limit on a picture's size. Empty when nothing was left out.
std::string leftOutFilesMessage(const LeftOutFiles& files, long long maxPixels);

// The title of the message that says what became of the originals.
inline constexpr const char* kOriginalsTitle = "Originals";

// Originals published with the place they were taken (kept as asked), and originals not
// published because their place could not be taken out; empty when there are none.
std::string originalsMessage(const std::vector<std::string>& withPlace,
                             const std::vector<std::string>& withheld);

} // namespace vistrel
