#pragma once

#include "common/project_record.h"
#include "project/gallery_options.h"

#include <optional>
#include <string>

namespace vistrel {

class GenerationSettings;

// Opens the project projectName of folder for laying its gallery out again, as the window's
// reopening and `vistrel regenerate` both do: reads its first record and the options file
// beside it, and puts them into settings. The modify run is switched on with this project
// selected, in folder whatever folder the records name (a moved gallery is laid out where it
// now is); the record's settings, then the gallery's options, then its layout.
//
// The layout: the records say how many pictures each page held, and they win, since they are
// what every run and any editor of the project file keep up to date; the options file's
// per-page counts only when the records name no layout, and its scale (which the records do
// not hold) is taken whenever it has one. When neither names a layout, none is chosen; when
// the options file names no scale, the current one stays.
//
// Returns the first record; empty when the project holds none, and then settings are left as
// they were. Reading changes no file, but a commit a killed run left unfinished in the
// gallery is finished first (under the gallery's lock, when it can be had), so that the
// options read are the new gallery's; a project or options file that cannot be read throws
// RunError (ProjectFileError for a damaged record), and settings are left as they were.
std::optional<ProjectRecord> openProject(const std::string& folder, const std::string& projectName,
                                         GenerationSettings& settings);

// Puts a gallery's options into the settings; a theme folder they name is marked as named by
// the gallery, not chosen by the user.
void applyGalleryOptions(const GalleryOptions& options, GenerationSettings& settings);

} // namespace vistrel
