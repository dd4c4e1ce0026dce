/*
 * Turns the model's values into a run request, takes values back from a run report or a project
 * record, copies another model and resets to startup defaults. Most setters go through assign,
 * which stores a value and tells the observers only when it differs from the old one, so each
 * apply or copy below notifies once for each value that really changed. The text colour is the
 * exception: it lives in the colour store, and its changes reach observers through the hook the
 * constructor installs. Display size, web format, numbered names, keep location, maximum pixels,
 * theme, language, grid, details and base address are set without any notification.
 */
#include "run/generation_settings.h"

#include "common/app_layout.h"
#include "common/gallery_files.h"
#include "common/path_helpers.h"
#include "common/project_record.h"
#include "run/run_report.h"

namespace vistrel {

// Copies each value as stored, except keepNames. For example, with webReady on and numberedNames
// off, the request says On whatever m_keepNames holds; with webReady off, m_keepNames passes
// through unchanged.
RunRequest GenerationSettings::request() const {
    RunRequest request;
    request.sourceFolder = m_sourceFolder;
    request.destinationFolder = m_destinationFolder;
    request.pictureKind = m_pictureKind;
    request.picturesPerPage = m_picturesPerPage;
    request.pageTitle = m_pageTitle;
    request.filePrefix = m_filePrefix;
    // Web-ready pictures keep their own names unless numbered names are asked for.
    request.keepNames = m_webReady && !m_numberedNames ? Choice::On : m_keepNames;
    request.askForEachPicture = m_askForEachPicture;
    request.manualCaptions = m_manualCaptions;
    request.captionLinks = m_captionLinks;
    request.linkPickerWanted = m_linkPickerWanted;
    request.modifyExisting = m_modifyExisting;
    request.selectedProject = m_selectedProject;
    request.background = m_background;
    request.scale = m_scale;
    request.textColor = textColor();
    request.webReady = m_webReady;
    request.displaySize = m_displaySize;
    request.webFormat = m_webFormat;
    request.publishOriginals = m_publishOriginals;
    request.keepLocation = m_keepLocation;
    request.maxPixels = m_maxPixels;
    request.theme = m_theme;
    request.themeFromGalleryOptions = m_themeFromGalleryOptions;
    request.language = m_language;
    request.pictureGrid = m_pictureGrid;
    request.pictureDetails = m_pictureDetails;
    request.baseUrl = m_baseUrl;
    request.albums = m_albums;
    request.videos = m_videos;
    request.captionSource = m_captionSource;
    request.pictureOrder = m_pictureOrder;
    return request;
}

// Only values the report carries are applied; an empty optional leaves the current value alone.
// The project block runs after the report's background, so when both are present the project's
// background name is the one kept.
void GenerationSettings::applyRunReport(const RunReport& report) {
    const SettingsAfterRun& after = report.settings;
    if (after.background) {
        setBackground(*after.background);
    }
    if (const auto& project = after.project) {
        setSourceFolder(project->sourceFolder);
        setDestinationFolder(project->destinationFolder);
        setFilePrefix(project->prefix);
        setPageTitle(project->title);
        setBackground(project->backgroundName);
        setTextColor(project->textColor);
    }
    if (after.manualCaptions) {
        setManualCaptions(*after.manualCaptions);
    }
    if (after.captionLinks) {
        setCaptionLinks(*after.captionLinks);
    }
    if (after.linkPickerWanted) {
        setLinkPickerWanted(*after.linkPickerWanted);
    }
}

GenerationSettings::GenerationSettings() {
    // Colour changes are reported here rather than through assign, because the colour is stored in
    // m_colors and not in a member of this class.
    m_colors.setChangeObserver([this] { notify(Setting::TextColor); });
}

void GenerationSettings::addObserver(Observer observer) {
    m_observers.push_back(std::move(observer));
}

void GenerationSettings::notify(Setting which) {
    for (const auto& observer : m_observers) {
        observer(which);
    }
}

// An unchanged choice returns before the link picker wish is touched, so a wish cleared by the
// picker's Cancel survives setting the same choice again.
void GenerationSettings::setCaptionLinks(Choice value) {
    if (value == m_captionLinks) {
        return;
    }
    m_captionLinks = value;
    m_linkPickerWanted = isOn(value);
    notify(Setting::CaptionLinks);
}

void GenerationSettings::assignValues(const GenerationSettings& other) {
    setTextColor(other.textColor());
    setSourceFolder(other.m_sourceFolder);
    setDestinationFolder(other.m_destinationFolder);
    setPictureKind(other.m_pictureKind);
    setPicturesPerPage(other.m_picturesPerPage);
    setPageTitle(other.m_pageTitle);
    setFilePrefix(other.m_filePrefix);
    setKeepNames(other.m_keepNames);
    setAskForEachPicture(other.m_askForEachPicture);
    setManualCaptions(other.m_manualCaptions);
    assign(m_captionLinks, other.m_captionLinks, Setting::CaptionLinks);
    setModifyExisting(other.m_modifyExisting);
    setSelectedProject(other.m_selectedProject);
    setBackground(other.m_background);
    setScale(other.m_scale);
    setWebReady(other.m_webReady);
    setDisplaySize(other.m_displaySize);
    setWebFormat(other.m_webFormat);
    setPublishOriginals(other.m_publishOriginals);
    setNumberedNames(other.m_numberedNames);
    setKeepLocation(other.m_keepLocation);
    setMaxPixels(other.m_maxPixels);
    // setTheme clears m_themeFromGalleryOptions, so the next line must follow it to restore
    // other's flag.
    setTheme(other.m_theme);
    m_themeFromGalleryOptions = other.m_themeFromGalleryOptions;
    setLanguage(other.m_language);
    setPictureGrid(other.m_pictureGrid);
    setPictureDetails(other.m_pictureDetails);
    setBaseUrl(other.m_baseUrl);
    setAlbums(other.m_albums);
    setVideos(other.m_videos);
    setCaptionSource(other.m_captionSource);
    setPictureOrder(other.m_pictureOrder);
    m_linkPickerWanted = other.m_linkPickerWanted;
}

void GenerationSettings::applyProjectSettings(const ProjectRecord& record) {
    setDestinationFolder(record.destinationFolder);
    // The record stores these choices as numbers; setCaptionLinks on the next line also resets the
    // link picker wish to match the choice.
    setManualCaptions(choiceFromNumber(record.manualCaptions));
    setCaptionLinks(choiceFromNumber(record.captionLinks));
    setFilePrefix(record.prefix);
    setPageTitle(record.title);
    setBackground(record.backgroundName);
    setTextColor(record.textColor);
}

// The text colour is set first, to 0, through the colour store; every other value is then set
// through its setter, so only the values that differ from the current ones produce notifications.
void GenerationSettings::applyStartupDefaults(const std::string& appFolder) {
    setTextColor(0);
    setSourceFolder(joinPath(appFolder, "sample images"));
    setDestinationFolder(defaultDestinationFolder(appFolder));
    setBackground(joinPath(appFolder, galleryFiles::kBackground));
    setPictureKind(ImageKind::Jpg);
    setPicturesPerPage(PageLayout::Two);
    setPageTitle("Enter Title for Web Pages Here");
    setFilePrefix("test");
    setKeepNames(Choice::Off);
    setAskForEachPicture(Choice::Off);
    setManualCaptions(Choice::Off);
    setCaptionLinks(Choice::Off);
    setModifyExisting(Choice::Off);
    setSelectedProject("");
    setScale(1.0);
    setWebReady(false);
    setDisplaySize(kDefaultDisplaySize);
    setWebFormat(WebFormat::Jpeg);
    setPublishOriginals(false);
    setNumberedNames(false);
    setKeepLocation(false);
    setMaxPixels(kDefaultMaxPixels);
    setPictureDetails(false);
    setBaseUrl("");
    setVideos(false);
    setCaptionSource(CaptionSource::FileName);
    setPictureOrder(PictureOrder::Name);
}

} // namespace vistrel
