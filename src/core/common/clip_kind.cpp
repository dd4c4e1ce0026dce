/*
 * Turns the whitespace-separated extensions in kClipExtensionsText into wildcards by putting "*"
 * before each one. isClipName matches one file name against them. sourceWildcards adds them to the
 * picture wildcards only when a run is both web-ready and publishes videos.
 */
#include "common/clip_kind.h"

#include "common/path_helpers.h"
#include "common/image_kind.h"
#include "common/run_request.h"

#include <algorithm>
#include <sstream>

namespace vistrel {

std::vector<std::string> clipWildcards() {
    std::vector<std::string> wildcards;
    std::istringstream extensions{std::string(kClipExtensionsText)};
    // The >> operator splits on whitespace, so extra spaces add no empty wildcard; an extension x
    // becomes "*x".
    for (std::string extension; extensions >> extension;) {
        wildcards.push_back("*" + extension);
    }
    return wildcards;
}

bool isClipName(std::string_view name) {
    // Asked of every file of a run: the list is made once.
    static const std::vector<std::string> wildcards = clipWildcards();
    return std::any_of(wildcards.begin(), wildcards.end(),
                       [&](const std::string& wildcard) { return wildcardMatch(wildcard, name); });
}

bool publishesClips(const RunRequest& settings) {
    return settings.webReady && settings.videos;
}

std::vector<std::string> sourceWildcards(const RunRequest& settings) {
    // A request with no picture kind yet falls back to the JPG wildcards.
    std::vector<std::string> wildcards =
        imageKindWildcards(settings.pictureKind.value_or(ImageKind::Jpg), settings.webReady);
    if (publishesClips(settings)) {
        const std::vector<std::string> clips = clipWildcards();
        wildcards.insert(wildcards.end(), clips.begin(), clips.end());
    }
    return wildcards;
}

} // namespace vistrel
