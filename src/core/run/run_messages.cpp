/*
 * Builds the sentences a finished run shows the user about renamed pictures and albums, unreadable
 * metadata, files left out and originals. Each function takes the run's collected lists and
 * returns plain text. The left-out message walks a fixed table of reasons, so its sentences always
 * come in the same order, and namesOf hands the matching files' names to fewNames.
 */
#include "run/run_messages.h"

#include "common/name_list.h"

#include <array>
#include <charconv>
#include <utility>

namespace vistrel {

namespace {

// std::to_chars on a double writes the shortest form that reads back exactly, so 50000000 pixels
// give "50" and 12500000 give "12.5".
std::string megapixels(long long pixels) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(pixels) / 1e6).ptr;
    return std::string(text, end);
}

std::string namesOf(const std::vector<const LeftOutFile*>& files) {
    std::vector<std::string> names;
    for (const LeftOutFile* file : files) {
        names.push_back(file->name);
    }
    return fewNames(names);
}

} // namespace

std::string
renamedPicturesMessage(const std::vector<std::pair<std::string, std::string>>& renamedPictures) {
    // The heading line is written even when the list is empty; each pair then adds a line "own ->
    // published".
    std::string text = "These pictures have the name of one of the gallery's own images, so "
                       "they were published under another name:";
    for (const auto& [own, published] : renamedPictures) {
        text += "\n" + own + " -> " + published;
    }
    return text;
}

std::string renamedAlbumsMessage(const std::vector<RenamedAlbum>& albums) {
    std::string text = "These folders have the name of one of the gallery's own files, so their "
                       "albums were published under another name:";
    // Each album adds a line such as "folder -> published (the name of clashesWith)" under the
    // heading, which is written even for an empty list.
    for (const RenamedAlbum& album : albums) {
        text += "\n" + album.folder + " -> " + album.published + " (the name of " +
                album.clashesWith + ")";
    }
    return text;
}

std::string metadataFallbacksMessage(int fallbacks) {
    return std::to_string(fallbacks) +
           " pictures have metadata that could not be read; their captions come from their "
           ".txt files or their names.";
}

std::string leftOutFilesMessage(const LeftOutFiles& files, long long maxPixels) {
    // The limit is spelled out once and built into both TooLarge phrasings.
    const std::string limit = " larger than " + megapixels(maxPixels) + " megapixels";
    // Each reason as it reads of one file and of several.
    const std::array<std::pair<LeftOutReason, std::pair<std::string, std::string>>, 7> reasons = {{
        {LeftOutReason::LinkOutside,
         {"link to a file outside the folder was", "links to files outside the folder were"}},
        {LeftOutReason::NotRegular,
         {"file is not a regular file and was", "files are not regular files and were"}},
        {LeftOutReason::NotPicture,
         {"file is not a picture and was", "files are not pictures and were"}},
        {LeftOutReason::TooLarge,
         {"picture is" + limit + " and was", "pictures are" + limit + " and were"}},
        {LeftOutReason::NotClip,
         {"video clip could not be read and was", "video clips could not be read and were"}},
        {LeftOutReason::ClipTooLarge,
         {"video clip has frames too large to publish and was",
          "video clips have frames too large to publish and were"}},
        {LeftOutReason::UnreadableFolder,
         {"folder could not be read and was", "folders could not be read and were"}},
    }};
    std::string text;
    // Files are scanned once per reason, so sentences follow the table's order, not the files'; a
    // reason missing from the table is never reported.
    for (const auto& [reason, words] : reasons) {
        std::vector<const LeftOutFile*> matching;
        for (const LeftOutFile& file : files) {
            if (file.reason == reason) {
                matching.push_back(&file);
            }
        }
        if (matching.empty()) {
            continue;
        }
        // Sentences after the first are joined by a space; for example two NotPicture files give
        // "2 files are not pictures and were left out: " followed by their names and a period.
        text += (text.empty() ? "" : " ") + std::to_string(matching.size()) + " " +
                (matching.size() == 1 ? words.first : words.second) +
                " left out: " + namesOf(matching) + ".";
    }
    return text;
}

std::string originalsMessage(const std::vector<std::string>& withPlace,
                             const std::vector<std::string>& withheld) {
    std::string text;
    // Each list adds its sentence only when non-empty, so two empty lists give an empty string.
    if (!withPlace.empty()) {
        text +=
            std::to_string(withPlace.size()) +
            (withPlace.size() == 1 ? " published original carries" : " published originals carry") +
            " the place it was taken, as asked: " + fewNames(withPlace) + ".";
    }
    if (!withheld.empty()) {
        // The withheld sentence picks "it" or "them" by count, and is set off by a space only when
        // the first sentence was written.
        text += std::string(text.empty() ? "" : " ") + std::to_string(withheld.size()) +
                (withheld.size() == 1 ? " original was" : " originals were") +
                " not published: the place it was taken could not be taken out of " +
                (withheld.size() == 1 ? "it" : "them") + ": " + fewNames(withheld) + ".";
    }
    return text;
}

} // namespace vistrel
