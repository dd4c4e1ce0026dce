#pragma once

#include "common/project_record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vistrel {

// The values a picture was placed with that its neighbours nearly always share: a run keeps
// one copy for a run of pictures that have the same, however many pictures there are.
struct PictureValues {
    // The top folders of the pictures and of the gallery, as the project records them.
    std::string sourceFolder;
    std::string galleryFolder;
    // The caption and link choices as they stood when the picture was placed (0, 1 or 2).
    int manualCaptions = 0;
    int captionLinks = 0;
    std::string perPage;
    std::string prefix;
    // Page text, as typed.
    std::string title;
    std::string backgroundName;
    std::int32_t textColor = 0;

    bool operator==(const PictureValues&) const = default;
};

// One picture with everything the user and the run decided about it: the answer of every
// question is in here, so that planning and writing the pages asks nothing more.
struct DecidedPicture {
    // Its number in its album, as the project records it (1, 2, ...).
    int number = 0;
    // Its file in the album's gallery folder, and the file its pixels are read from (a new
    // run's source; empty when unknown).
    std::string name;
    std::string source;
    // The caption as the project stores it: a file name (plain text) or the author's HTML.
    std::string caption;
    // What the project records as the picture's link: a file's full path, absent when
    // nothing set one.
    std::optional<std::string> linkTarget;
    // The file name a two-picture page's picture links to.
    std::string pictureLinkName;
    // The file name its caption links to: its own, or a file the caption links to instead.
    std::string captionLinkName;
    // True when the caption's link came from a link choice (a picked or stored file, or the
    // picture itself while links are on), so that the gallery keeps the file it names.
    bool captionLinked = false;
    // New run: a picked file to publish beside the pages under captionLinkName.
    std::string linkedFileSource;
    std::shared_ptr<const PictureValues> values;

    // The caption as page text: a file name escaped, a typed caption as written.
    std::string pageCaption() const;
    // The caption as plain text, for alt attributes.
    std::string plainCaption() const;
    // The file the caption links to when it is not the picture itself; empty otherwise.
    std::string otherLink() const { return captionLinkName != name ? captionLinkName : ""; }
    // Its line of the project file, in an album at galleryPath ("" for the top).
    ProjectRecord record(const std::string& galleryPath) const;
};

} // namespace vistrel
