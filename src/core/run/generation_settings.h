#pragma once

#include "common/choices.h"
#include "common/color_store.h"
#include "common/image_kind.h"
#include "common/page_layout.h"
#include "common/run_request.h"
#include "common/web_format.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

struct ProjectRecord;
struct RunReport;

// Names the value that changed.
enum class Setting {
    SourceFolder,
    DestinationFolder,
    PictureKind,
    PicturesPerPage,
    PageTitle,
    FilePrefix,
    KeepNames,
    AskForEachPicture,
    ManualCaptions,
    CaptionLinks,
    ModifyExisting,
    SelectedProject,
    Background,
    Scale,
    TextColor,
    WebReady,
    CaptionSource,
    PictureOrder,
    PublishOriginals,
    Albums,
    Videos,
};

// Everything a run is made from. A run reads each value at the moment it needs it, and a
// modify run writes a project's values back, so the model tells its observers of every
// change, whoever made it: the window shows them, and the window's edits come back here.
class GenerationSettings {
public:
    using Observer = std::function<void(Setting)>;

    GenerationSettings();
    GenerationSettings(const GenerationSettings&) = delete;
    GenerationSettings& operator=(const GenerationSettings&) = delete;

    void addObserver(Observer observer);

    // Takes every value of other (not its observers), telling this model's observers of
    // each that changes: a run works on a copy of the window's settings, and the window
    // takes the run's values back when it ends.
    void assignValues(const GenerationSettings& other);

    // The values as a run's request: what a run started now is asked to do.
    RunRequest request() const;
    // Takes what a run decided that its request did not say: the default background, the
    // caption and link choices as its pictures left them, a modify run's project values.
    void applyRunReport(const RunReport& report);

    // The values of a fresh start, with the default folders and background in appFolder.
    void applyStartupDefaults(const std::string& appFolder);

    // The settings a project record carries back both into a modify run and into the
    // window when the project is reopened: destination, caption and link options, prefix,
    // title, background name and text colour.
    void applyProjectSettings(const ProjectRecord& record);

    // The folder the pictures are taken from.
    const std::string& sourceFolder() const { return m_sourceFolder; }
    void setSourceFolder(std::string value) {
        assign(m_sourceFolder, std::move(value), Setting::SourceFolder);
    }
    // The folder the web site is written into.
    const std::string& destinationFolder() const { return m_destinationFolder; }
    void setDestinationFolder(std::string value) {
        assign(m_destinationFolder, std::move(value), Setting::DestinationFolder);
    }

    // The kind of picture a new run takes; empty while none is chosen.
    std::optional<ImageKind> pictureKind() const { return m_pictureKind; }
    void setPictureKind(std::optional<ImageKind> value) {
        assign(m_pictureKind, value, Setting::PictureKind);
    }

    // Empty while no layout is chosen.
    std::optional<PageLayout> picturesPerPage() const { return m_picturesPerPage; }
    void setPicturesPerPage(std::optional<PageLayout> value) {
        assign(m_picturesPerPage, value, Setting::PicturesPerPage);
    }

    // The heading of every page, written as typed (the author's own HTML).
    const std::string& pageTitle() const { return m_pageTitle; }
    void setPageTitle(std::string value) {
        assign(m_pageTitle, std::move(value), Setting::PageTitle);
    }
    // The start of every file name the run writes: PREFIX0.htm, PREFIX0001.jpg, PREFIX.pdx.
    const std::string& filePrefix() const { return m_filePrefix; }
    void setFilePrefix(std::string value) {
        assign(m_filePrefix, std::move(value), Setting::FilePrefix);
    }

    // On: pictures keep their own names; off: they are numbered after the prefix.
    Choice keepNames() const { return m_keepNames; }
    void setKeepNames(Choice value) { assign(m_keepNames, value, Setting::KeepNames); }
    // On: each picture is shown and the user accepts or rejects it.
    Choice askForEachPicture() const { return m_askForEachPicture; }
    void setAskForEachPicture(Choice value) {
        assign(m_askForEachPicture, value, Setting::AskForEachPicture);
    }
    // On: the user types each picture's caption.
    Choice manualCaptions() const { return m_manualCaptions; }
    void setManualCaptions(Choice value) {
        assign(m_manualCaptions, value, Setting::ManualCaptions);
    }
    // On: the user picks a file each picture's caption links to. Every change, by the user or
    // the program, sets the link picker wish with it.
    Choice captionLinks() const { return m_captionLinks; }
    void setCaptionLinks(Choice value);
    // On: the run lays out the selected project again instead of collecting pictures.
    Choice modifyExisting() const { return m_modifyExisting; }
    void setModifyExisting(Choice value) {
        assign(m_modifyExisting, value, Setting::ModifyExisting);
    }

    // The project file (a name in the destination folder) selected to modify; empty when
    // none is.
    const std::string& selectedProject() const { return m_selectedProject; }
    void setSelectedProject(std::string value) {
        assign(m_selectedProject, std::move(value), Setting::SelectedProject);
    }

    // The background picture: a path, or a bare name of a file in the destination folder.
    const std::string& background() const { return m_background; }
    void setBackground(std::string value) {
        assign(m_background, std::move(value), Setting::Background);
    }
    // The picture scale; empty while the scale box holds no number.
    std::optional<double> scale() const { return m_scale; }
    void setScale(std::optional<double> value) { assign(m_scale, value, Setting::Scale); }

    // Web-ready output: display copies and thumbnails made from every picture, and modern
    // pages that show them, instead of the classic pages showing the originals.
    bool webReady() const { return m_webReady; }
    void setWebReady(bool value) { assign(m_webReady, value, Setting::WebReady); }
    // The long edge of a display copy, at most; pictures are never enlarged.
    int displaySize() const { return m_displaySize; }
    void setDisplaySize(int value) { m_displaySize = value; }
    // The file format of the display copies (and of their narrower copies); JPEG by default,
    // which every browser shows. Thumbnails are WebP whatever this is.
    WebFormat webFormat() const { return m_webFormat; }
    void setWebFormat(WebFormat value) { m_webFormat = value; }
    // Whether a web-ready gallery names its pictures' copies PREFIX0001... as a classic one
    // does; by default they keep their own names there, which visitors read in addresses.
    bool numberedNames() const { return m_numberedNames; }
    void setNumberedNames(bool value) { m_numberedNames = value; }
    // Whether a web-ready gallery also publishes the originals (linked from the display copy).
    // Off by default: originals carry the place a picture was taken and camera serials.
    bool publishOriginals() const { return m_publishOriginals; }
    void setPublishOriginals(bool value) {
        assign(m_publishOriginals, value, Setting::PublishOriginals);
    }
    // Whether published originals keep their recording place and serial numbers as they are.
    bool keepLocation() const { return m_keepLocation; }
    void setKeepLocation(bool value) { m_keepLocation = value; }
    // Web-ready runs leave out pictures whose header claims more pixels than this.
    long long maxPixels() const { return m_maxPixels; }
    void setMaxPixels(long long value) { m_maxPixels = value; }

    // The look of web-ready pages: a shipped theme's name or the folder of one's own.
    const std::string& theme() const { return m_theme; }
    void setTheme(std::string value) {
        m_theme = std::move(value);
        m_themeFromGalleryOptions = false;
    }
    // The theme a gallery's options file names, which the user has not chosen by it: a run
    // uses a theme folder named so only once the user chose that folder on this machine.
    bool themeFromGalleryOptions() const { return m_themeFromGalleryOptions; }
    void setThemeFromGalleryOptions(std::string value) {
        m_theme = std::move(value);
        m_themeFromGalleryOptions = true;
    }
    // The language of web-ready pages' words (a code of the theme's catalogs: "en", "de").
    const std::string& language() const { return m_language; }
    void setLanguage(std::string value) { m_language = std::move(value); }
    // How web-ready pages lay out their pictures.
    PictureGrid pictureGrid() const { return m_pictureGrid; }
    void setPictureGrid(PictureGrid value) { m_pictureGrid = value; }
    // Whether web-ready pages show how each picture was taken (camera, lens, focal length,
    // exposure, ISO, date) from its EXIF block, on its own page and in the viewer. Off by
    // default; never the place, serial numbers or owner, which are not read.
    bool pictureDetails() const { return m_pictureDetails; }
    void setPictureDetails(bool value) { m_pictureDetails = value; }
    // The absolute http(s) address the gallery will be published at; empty: none. With one,
    // every web-ready page names its own address (canonical link, Open Graph and Twitter card
    // tags) and the gallery gets a sitemap.xml. See siteAddressProblem for what is accepted.
    const std::string& baseUrl() const { return m_baseUrl; }
    void setBaseUrl(std::string value) { m_baseUrl = std::move(value); }

    // Whether every folder under the source that holds pictures becomes an album of its own.
    bool albums() const { return m_albums; }
    void setAlbums(bool value) { assign(m_albums, value, Setting::Albums); }

    // Whether a web-ready run also publishes the video clips among the pictures.
    bool videos() const { return m_videos; }
    void setVideos(bool value) { assign(m_videos, value, Setting::Videos); }

    // Where a new run takes each picture's default caption from.
    CaptionSource captionSource() const { return m_captionSource; }
    void setCaptionSource(CaptionSource value) {
        assign(m_captionSource, value, Setting::CaptionSource);
    }
    // The order in which a new run numbers and places the pictures.
    PictureOrder pictureOrder() const { return m_pictureOrder; }
    void setPictureOrder(PictureOrder value) {
        assign(m_pictureOrder, value, Setting::PictureOrder);
    }

    // True while the link picker is to be shown: follows captionLinks, but the picker's
    // Cancel clears it alone, so that the next picture turns captionLinks off.
    bool linkPickerWanted() const { return m_linkPickerWanted; }
    void setLinkPickerWanted(bool value) { m_linkPickerWanted = value; }

    // The text colour lives in the colour store, which tells of its changes.
    std::int32_t textColor() const { return m_colors.color(); }
    void setTextColor(std::int32_t value) { m_colors.setColor(value); }

private:
    template <typename T> void assign(T& member, T value, Setting which) {
        if (member == value) {
            return;
        }
        member = std::move(value);
        notify(which);
    }
    void notify(Setting which);

    std::vector<Observer> m_observers;
    ColorStore m_colors;
    std::string m_sourceFolder;
    std::string m_destinationFolder;
    std::optional<ImageKind> m_pictureKind;
    std::optional<PageLayout> m_picturesPerPage;
    std::string m_pageTitle;
    std::string m_filePrefix;
    Choice m_keepNames = Choice::Off;
    Choice m_askForEachPicture = Choice::Off;
    Choice m_manualCaptions = Choice::Off;
    Choice m_captionLinks = Choice::Off;
    Choice m_modifyExisting = Choice::Off;
    bool m_linkPickerWanted = false;
    std::string m_selectedProject;
    std::string m_background;
    std::optional<double> m_scale;
    bool m_webReady = false;
    int m_displaySize = kDefaultDisplaySize;
    WebFormat m_webFormat = WebFormat::Jpeg;
    bool m_publishOriginals = false;
    bool m_numberedNames = false;
    bool m_keepLocation = false;
    long long m_maxPixels = kDefaultMaxPixels;
    // New galleries look modern; one whose options name classic stays so.
    std::string m_theme = "modern";
    bool m_themeFromGalleryOptions = false;
    std::string m_language = "en";
    PictureGrid m_pictureGrid = PictureGrid::Rows;
    bool m_pictureDetails = false;
    std::string m_baseUrl;
    bool m_albums = false;
    bool m_videos = false;
    CaptionSource m_captionSource = CaptionSource::FileName;
    PictureOrder m_pictureOrder = PictureOrder::Name;
};

} // namespace vistrel
