#pragma once

#include "collect/picture_details.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "project/project_record.h"
#include "render/classic/gallery_page_writer.h"
#include "render/classic/toc_writer.h"
#include "store/staging_area.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vistrel {

enum class Answer { None, Yes, No };

// Which picture the run is at.
struct PictureCursor {
    // One more than the number of pictures (new run) or records (modify run).
    int nextNumber = 1;
    int pictureCount = 0;
    int pictureNumber = 0;
    // The number the per-picture step gave last: the page loop's end test looks at this,
    // never at a number a modify run has only read ahead.
    int placedNumber = 0;
    std::string currentPicture;
    // Whether the last call of the per-picture step placed a picture.
    bool positionPlaced = false;

    // New run: the copied pictures, placed in this order, the files they were copied from,
    // and the index of the next one.
    std::vector<std::string> pictures;
    std::vector<std::string> pictureSources;
    // The caption each picture gives itself (plain text; empty: its file name).
    std::vector<std::string> pictureCaptions;
    std::size_t nextPicture = 0;
    // The current picture's own caption, as in pictureCaptions.
    std::string ownCaption;
    // The file the current picture's pixels are read from for web-ready copies.
    std::string currentSource;
    // Modify run: the current album's records, read whole before any page is written, and
    // the index of the next one.
    std::vector<ProjectRecord> records;
    std::size_t nextRecord = 0;
    // Modify run: the number of the record last read, and whether it has been placed.
    int recordNumber = 0;
    bool recordPlaced = false;
};

// The caption of the current picture and where the next one's default comes from.
struct CaptionState {
    // Modify run: whether the stored captions are used as they are.
    Answer reuseStored = Answer::None;
    std::string defaultText;
    // As the caption label shows it.
    std::string text;
    // Modify run: the caption the record last read holds.
    std::string recordCaption;
};

// What the current picture and its caption link to.
struct LinkState {
    // Modify run: whether the stored links are used as they are.
    Answer reuseStored = Answer::None;
    // Absent until something sets it.
    std::optional<std::string> target;
    bool skip = false;
    // Whether a file was clicked in the hyperlink picker during this run.
    bool clicked = false;
    std::string pictureLink;
    std::string captionAnchor;
};

// One picture as its page shows it, kept for the web-ready pages.
struct PlacedPicture {
    // The picture's file in the gallery, and where its pixels are read from.
    std::string name;
    std::string sourcePath;
    // The caption as page text, and as plain text for alt attributes.
    std::string captionHtml;
    std::string captionText;
    // The name of the file the caption links to; empty when it links to the picture.
    std::string link;
    // How it was taken, read only for galleries that show it.
    std::vector<PictureDetail> details{};
};

// Where the run writes, and the files it has open.
struct RunOutputs {
    // The folder the run writes: a modify run's is the folder that holds its project,
    // whatever folder the records name.
    std::string galleryFolder;
    // The album the run is at: its folder relative to the gallery folder ('/' between
    // folders, empty for the top album) and its full path.
    std::string albumPath;
    std::string albumFolder;
    // The album's pictures' folder relative to the top of the source tree: its published
    // path, but for an album named like one of the gallery's own files.
    std::string albumSourcePath;
    // Files of the source folder that lie in the gallery folder: never written over.
    std::set<std::string> protectedNames;
    std::string tocPageName;
    int pageNumber = 0;
    std::string pageFileName;
    int pagesWritten = 0;
    // The files the captions link to, by their names beside the pages.
    std::set<std::string> linkedNames;
    // Every placed picture in page order.
    std::vector<PlacedPicture> placed;

    // Every file the run writes goes here first.
    StagingArea staging;
    ProjectFileWriter projectFile;
    TocWriter toc;
    GalleryPageWriter page;

    // Modify run: the project selected, and the run's own copy of it that it reads.
    std::string selectedProjectPath;
    std::string workingCopyPath;
    ProjectFileReader workingCopy;
};

// The state of one run, shared by the driver, the per-picture step and the grid bodies.
struct RunState {
    bool modifyRun = false;
    // The folder of the pictures the project records: the top of the tree in an album run.
    std::string sourceFolder;
    // Pictures placed in the albums before the current one: progress counts on across them.
    int placedBefore = 0;
    PictureCursor cursor;
    CaptionState caption;
    LinkState link;
    RunOutputs out;
};

} // namespace vistrel
