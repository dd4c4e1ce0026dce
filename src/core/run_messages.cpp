/*
 * Builds user-facing sentences about renamed pictures, unreadable metadata and left-out files. The
 * left-out text walks a table of four reasons in a fixed order and names at most three files per
 * reason.
 */
#include "run_messages.h"

#include <array>
#include <charconv>
#include <utility>

namespace vistrel {

namespace {

std::string megapixels(long long pixels) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(pixels) / 1e6).ptr;
    return std::string(text, end);
}

std::string namesOf(const std::vector<const LeftOutFile*>& files) {
    // At most kNamed names are listed; five files give "a, b, c and 2 more", and an empty list
    // gives an empty string.
    constexpr std::size_t kNamed = 3;
    std::string text;
    for (std::size_t i = 0; i < files.size() && i < kNamed; ++i) {
        text += (i == 0 ? "" : ", ") + files[i]->name;
    }
    if (files.size() > kNamed) {
        text += " and " + std::to_string(files.size() - kNamed) + " more";
    }
    return text;
}

} // namespace

std::string
renamedPicturesMessage(const std::vector<std::pair<std::string, std::string>>& renamedPictures) {
    std::string text = "These pictures have the name of one of the gallery's own images, so "
                       "they were published under another name:";
    // Each pair adds a line under the heading, which is written even when the list is empty.
    for (const auto& [own, published] : renamedPictures) {
        text += "\n" + own + " -> " + published;
    }
    return text;
}

std::string metadataFallbacksMessage(int fallbacks) {
    return std::to_string(fallbacks) +
           " pictures have metadata that could not be read; their captions come from their "
           ".txt files or their names.";
}

std::string leftOutFilesMessage(const LeftOutFiles& files, long long maxPixels) {
    // The megapixel limit, in the shortest exact form to_chars prints, goes into both TooLarge
    // phrasings.
    const std::string limit = " larger than " + megapixels(maxPixels) + " megapixels";
    // Each reason as it reads of one file and of several.
    const std::array<std::pair<LeftOutReason, std::pair<std::string, std::string>>, 4> reasons = {{
        {LeftOutReason::LinkOutside,
         {"link to a file outside the folder was", "links to files outside the folder were"}},
        {LeftOutReason::NotRegular,
         {"file is not a regular file and was", "files are not regular files and were"}},
        {LeftOutReason::NotPicture,
         {"file is not a picture and was", "files are not pictures and were"}},
        {LeftOutReason::TooLarge,
         {"picture is" + limit + " and was", "pictures are" + limit + " and were"}},
    }};
    std::string text;
    // One pass over the files per reason keeps the sentences in table order; only these four
    // reasons are ever reported.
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
        // The singular phrase is chosen for one match, and sentences after the first are set off
        // by a single space.
        text += (text.empty() ? "" : " ") + std::to_string(matching.size()) + " " +
                (matching.size() == 1 ? words.first : words.second) +
                " left out: " + namesOf(matching) + ".";
    }
    return text;
}

} // namespace vistrel
