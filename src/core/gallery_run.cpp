/*
 * Runs one press of "Generate Web Site" from start to finish. The static validateSettings rejects
 * unusable settings before run touches the window or any file. run then asks before replacing an
 * existing project file and supplies a default background. It collects the pictures through
 * PictureCollector and keeps the extension, source pattern, numbering and copied list it returns.
 * It derives the destination pattern and the picture count, opens the table of contents and the
 * project file, and ends in finishRun, which closes the files, shows the contents page and ends
 * the program.
 */
#include "gallery_run.h"

#include "generation_settings.h"
#include "image_kind.h"
#include "page_layout.h"
#include "path_helpers.h"
#include "picture_collector.h"
#include "run_error.h"
#include "run_host.h"

namespace vistrel {

GalleryRun::GalleryRun(GenerationSettings& settings, RunHost& host, std::string appFolder)
    : m_settings(settings), m_host(host), m_appFolder(std::move(appFolder)) {}

// A modify run is the one whose resize setting is 1.
bool GalleryRun::isModifyRun() const {
    return m_settings.resize() == 1;
}

// The checks run in this order and the first failure throws, so the message names only the first
// problem: perpage "6" with iscale "0" passes the layout check and then fails as not positive.
void GalleryRun::validateSettings(const GenerationSettings& settings) {
    if (settings.resize() == 1) {
        throw SettingsError("Modifying an existing project is not available in this version.");
    }
    if (!chosenImageKind(settings)) {
        throw SettingsError("Choose a picture type (JPG, GIF or BMP) before generating.");
    }
    const auto layout = pageLayoutFromText(settings.perpage());
    if (!layout) {
        throw SettingsError("Choose 2, 6 or 12 pictures per page before generating.");
    }
    // Text that is not a number gives no scale; "0" or "-1" parse but fail the positivity test.
    const auto scale = parseScale(settings.iscale());
    if (!scale || *scale <= 0.0) {
        throw SettingsError("The image scale \"" + settings.iscale() +
                            "\" is not a positive number. Enter a scale such as 1 or 0.5.");
    }
    // No box means the pictures, scaled this much, do not fit the layout's page.
    if (!scaledPictureBox(*layout, *scale)) {
        throw SettingsError("The image scale " + settings.iscale() +
                            " is too large: the pictures would not fit on a page. "
                            "Enter a smaller scale.");
    }
}

RunOutcome GalleryRun::run() {
    validateSettings(m_settings);
    const bool modify = isModifyRun();

    m_host.hideSettingsControls();
    m_host.preparePicker(m_settings.sname());

    m_projectPath = joinPath(m_settings.dname(), m_settings.prefix() + ".pdx");
    const bool projectExists = fileExists(m_projectPath);
    // The question is asked only when the project file already exists; declining ends the program
    // before any file is opened.
    if (!modify && projectExists &&
        !m_host.askYesNo({QuestionId::OverwriteProject, "Overwrite Existing Project File?", "Alert",
                          m_projectPath})) {
        m_host.endProgram();
        return RunOutcome::Declined;
    }
    // An empty background falls back to image2.jpg in the app folder, the same file the startup
    // defaults set.
    if (!modify && m_settings.bkgrnd().empty()) {
        m_settings.setBkgrnd(joinPath(m_appFolder, "image2.jpg"));
    }

    PictureCollector collector(m_settings, m_host, m_appFolder);
    CollectionResult collection = collector.collectPictures();
    m_extension = collection.extension;
    m_sourcePattern = collection.sourcePattern;
    m_nextNumber = collection.nextNumber;
    m_pictures = std::move(collection.copiedPictures);
    m_captionDefault = "First image caption";

    m_host.hideHelpPane();
    m_host.showProgressLine();
    m_pageNumber = 0;

    m_destinationPattern = joinPath(
        m_settings.dname(),
        (m_settings.keepname() == 0 ? m_settings.prefix() : std::string()) + "*." + m_extension);
    // Empty when the collector copied no pictures.
    m_currentPicture = m_pictures.empty() ? std::string() : m_pictures.front();

    m_pictureNumber = 0;
    // The count is one less than nextNumber: a nextNumber of 6 gives 5.
    m_pictureCount = m_nextNumber - 1;
    m_host.showPictureCount(m_pictureCount);

    // The contents page is the prefix plus "0.htm", for example test0.htm.
    m_tocPageName = m_settings.prefix() + "0.htm";
    m_tocPath = joinPath(m_settings.dname(), m_tocPageName);
    m_toc.open(m_tocPath, m_settings.ptitle(), m_settings.textColor());

    // The same path that was checked before asking to overwrite; the file itself is opened only
    // now, after the pictures are collected.
    m_projectPath = joinPath(m_settings.dname(), m_settings.prefix() + ".pdx");
    m_projectFile.open(m_projectPath);

    finishRun();
    return RunOutcome::Finished;
}

// All three files are closed before the contents page goes to the browser and the program ends.
void GalleryRun::finishRun() {
    m_projectFile.close();
    m_toc.close();
    m_pageFile.close();
    m_host.openInBrowser(joinPath(m_settings.dname(), m_tocPageName));
    m_host.endProgram();
}

} // namespace vistrel
