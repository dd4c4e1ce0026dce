#include "run_messages.h"

namespace vistrel {

std::string
renamedPicturesMessage(const std::vector<std::pair<std::string, std::string>>& renamedPictures) {
    std::string text = "These pictures have the name of one of the gallery's own images, so "
                       "they were published under another name:";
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

std::string leftOutMessage(const LeftOutFiles& files, long long maxPixels) {
    struct Reason {
        LeftOutReason reason;
        const char* one;
        const char* many;
    };
    const std::string megapixels = std::to_string(maxPixels / 1000000);
    const std::string tooLargeOne = "picture is larger than " + megapixels + " megapixels and was";
    const std::string tooLargeMany =
        "pictures are larger than " + megapixels + " megapixels and were";
    const Reason reasons[] = {
        {LeftOutReason::NotPicture, "file is not a picture and was",
         "files are not pictures and were"},
        {LeftOutReason::TooLarge, tooLargeOne.c_str(), tooLargeMany.c_str()},
        {LeftOutReason::LinkOutside, "link to a file outside the folder was",
         "links to files outside the folder were"},
        {LeftOutReason::NotRegular, "file is not a regular file and was",
         "files are not regular files and were"},
    };
    std::string text;
    for (const Reason& reason : reasons) {
        std::vector<std::string> names;
        for (const LeftOutFile& file : files) {
            if (file.reason == reason.reason) {
                names.push_back(file.name);
            }
        }
        if (names.empty()) {
            continue;
        }
        text += (text.empty() ? "" : " ") + std::to_string(names.size()) + " " +
                (names.size() == 1 ? reason.one : reason.many) + " left out: ";
        for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
            text += (i == 0 ? "" : ", ") + names[i];
        }
        text += names.size() > 3 ? ", ..." : "";
        text += ".";
    }
    return text;
}

} // namespace vistrel
