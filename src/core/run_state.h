#pragma once

#include "gallery_page_writer.h"
#include "page_layout.h"
#include "project_file_reader.h"
#include "project_file_writer.h"
#include "staging_area.h"
#include "toc_writer.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vistrel {

enum class Answer { None, Yes, No };

// The state of one run, shared by the driver, the per-picture step and the grid bodies.
struct RunState {
    bool modifyRun = false;

    int nextNumber = 1;
    int pictureCount = 0;
    int pictureNumber = 0;
    // The number the per-picture step gave last: the page loop's end test looks at this,
    // never at a number a modify run has only read ahead.
    int placedNumber = 0;
    std::string currentPicture;
    std::string extension;
    // The folder the run writes: a modify run's is the folder that holds its project,
    // whatever folder the records name.
    std::string galleryFolder;
    std::string tocPageName;
    std::string workingCopyPath;
    // Modify run: the project file selected to be modified.
    std::string selectedProjectPath;
    Answer captionAnswer = Answer::None;
    Answer linkAnswer = Answer::None;
    std::string captionDefault;

    // The caption of the current picture, as the caption label shows it.
    std::string caption;
    // Absent until something sets it.
    std::optional<std::string> hyperlinkTarget;
    bool hyperlinkSkip = false;
    // Whether a file was clicked in the hyperlink picker during this run.
    bool linkClicked = false;
    std::string pictureLink;
    std::string captionAnchor;

    int pageNumber = 0;
    std::string pageFileName;
    int pagesWritten = 0;

    // New run: the copied pictures, placed in this order, and the index of the next one.
    std::vector<std::string> pictures;
    std::size_t nextPicture = 0;
    // Files of the source folder that lie in the gallery folder: never written over.
    std::set<std::string> protectedNames;
    // Whether the last call of the per-picture step placed a picture.
    bool positionPlaced = false;
    // Modify run: the number and caption of the record last read, and whether it has
    // been placed already.
    int recordNumber = 0;
    std::string recordCaption;
    bool recordPlaced = false;

    // Every file the run writes goes here first.
    StagingArea staging;
    // Channel 1 project file, 2 table of contents, 3 gallery page, 4 working copy.
    ProjectFileWriter projectFile;
    TocWriter toc;
    GalleryPageWriter page;
    ProjectFileReader workingCopy;
};

} // namespace vistrel
