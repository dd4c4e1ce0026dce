/*
 * Opens an existing project for modifying by reading its gallery options and first record, then
 * moving them into the generation settings.
 */
#include "project_opening.h"

#include "gallery_options.h"
#include "generation_settings.h"
#include "path_helpers.h"
#include "project_file_reader.h"

namespace vistrel {

std::optional<ProjectRecord> openProject(const std::string& folder, const std::string& projectName,
                                         GenerationSettings& settings) {
    const std::string project = joinPath(folder, projectName);
    // Both files are read before any setting changes, so that a damaged one changes nothing.
    const GalleryOptions options = readGalleryOptions(galleryOptionsPath(project));
    const std::optional<ProjectRecord> first = readFirstRecord(project);
    // A project with no record returns nullopt and leaves every setting untouched.
    if (!first) {
        return std::nullopt;
    }
    settings.setModifyExisting(Choice::On);
    settings.setSelectedProject(projectName);
    settings.applyProjectSettings(*first);
    applyGalleryOptions(options, settings);
    // A page layout recorded in the first record wins. Failing that, options without a per-page
    // value clear the setting, and otherwise the setting stays as applyGalleryOptions left it.
    if (const auto recorded = pageLayoutFromText(first->perPage)) {
        settings.setPicturesPerPage(recorded);
    } else if (!options.perPage) {
        settings.setPicturesPerPage(std::nullopt);
    }
    // The destination becomes the folder that holds the project.
    settings.setDestinationFolder(folder);
    return first;
}

} // namespace vistrel
