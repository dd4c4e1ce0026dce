/*
 * Before a run starts, tells the user why the source folder cannot give a gallery, or returns
 * empty when it can. The checks run in order: no kind or folder yet, then the folder's status,
 * then matching files at the top, then matching files in albums below. Only when all of these find
 * nothing is a message built, and it depends on the kind chosen and on whether BMP or HEIC files
 * wait for web-ready copies.
 */
#include "collect/source_check.h"

#include "collect/album_tree.h"
#include "common/clip_kind.h"
#include "collect/directory_listing.h"
#include "common/image_kind.h"
#include "common/run_request.h"

#include <filesystem>

namespace vistrel {

namespace {

// "BMP", "HEIC/HEIF" or "BMP and HEIC/HEIF": the kinds in folder that only web-ready copies
// publish; empty when it holds none.
std::string webReadyOnlyKinds(const std::string& folder) {
    std::string labels;
    for (const ImageKind kind : {ImageKind::Bmp, ImageKind::Heic}) {
        if (!listFiles(folder, imageKindWildcards(kind)).empty()) {
            // Labels are joined as they are found, so a folder holding both kinds gives "BMP and
            // HEIC/HEIF".
            labels += (labels.empty() ? "" : " and ") + imageKindLabel(kind);
        }
    }
    return labels;
}

} // namespace

std::string sourceFolderProblem(const RunRequest& settings) {
    const auto kind = settings.pictureKind;
    const std::string& folder = settings.sourceFolder;
    if (!kind || folder.empty()) {
        return {};
    }
    // This overload does not throw. A failed status is one that exists reports false for, so a
    // path that cannot be looked at is reported as missing.
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status)) {
        return "The source folder \"" + folder + "\" does not exist. Choose a folder of pictures.";
    }
    if (!std::filesystem::is_directory(status)) {
        return "The source \"" + folder +
               "\" is a file, not a folder. Choose a folder of pictures.";
    }
    const auto wildcards = sourceWildcards(settings);
    if (holdsFile(folder, wildcards)) {
        return {};
    }
    // With albums, pictures in any folder below will do.
    if (settings.albums && listAlbumFolders(folder, wildcards, {}, {}).albums.size() > 1) {
        return {};
    }
    if (*kind == ImageKind::All) {
        // A web-ready run already takes these kinds through sourceWildcards, so the hint is only
        // looked for when webReady is off.
        const std::string waiting = settings.webReady ? "" : webReadyOnlyKinds(folder);
        if (!waiting.empty()) {
            return "The folder \"" + folder + "\" holds no pictures but " + waiting + " ones. " +
                   webReadyOnlyMessage(waiting);
        }
        return "The folder \"" + folder +
               "\" holds no pictures of a type Vistrel can publish. Choose a folder with "
               "pictures.";
    }
    return "The folder \"" + folder + "\" holds no " + imageKindLabel(*kind) +
           " pictures. Choose a folder with such pictures or another picture type.";
}

} // namespace vistrel
