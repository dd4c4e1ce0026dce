#include "plan/picture_decider.h"

#include "collect/picture_collector.h"
#include "common/file_operations.h"
#include "common/html_text.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "common/run_host.h"
#include "common/run_stop.h"
#include "make/web_copy_cache.h"

#include <filesystem>

namespace vistrel {

namespace {

constexpr int kOn = 1;

// A choice as a project stores it: 0, 1 or 2; anything else is off.
int storedChoice(int number) {
    return number == 1 || number == 2 ? number : 0;
}

} // namespace

std::string DecidedPicture::pageCaption() const {
    // The default caption is the file name, which comes from the file system; a typed
    // caption is the author's own HTML.
    return caption == name ? escapeHtmlText(caption) : caption;
}

std::string DecidedPicture::plainCaption() const {
    return caption == name ? caption : textFromHtml(caption);
}

ProjectRecord DecidedPicture::record(const std::string& galleryPath) const {
    // One project holds every album's records: a picture's name says its album's folder, and
    // every record names the top folders, so that a moved gallery is laid out where it is.
    return {number,
            galleryPath.empty() ? name : galleryPath + "/" + name,
            values->sourceFolder,
            values->galleryFolder,
            values->manualCaptions,
            values->captionLinks,
            values->perPage,
            values->prefix,
            values->title,
            caption,
            values->backgroundName,
            values->textColor,
            linkTarget};
}

PictureDecider::PictureDecider(DecisionRequest request, RunHost& host)
    : m_request(std::move(request)), m_host(host), m_manualCaptions(m_request.manualCaptions),
      m_captionLinks(m_request.captionLinks), m_linkPickerWanted(m_request.linkPickerWanted),
      m_values(std::make_shared<const PictureValues>(m_request.values)) {}

std::vector<DecidedPicture> PictureDecider::decideAlbum(const AlbumPictures& album,
                                                        int placedBefore) {
    std::vector<DecidedPicture> decided;
    const std::size_t count = m_request.modifyRun ? album.records.size() : album.names.size();
    decided.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Current picture;
        if (m_request.modifyRun) {
            const ProjectRecord& record = album.records[i];
            takeRecord(record, album);
            picture.record = &record;
            picture.name = extractFileName(record.pictureName);
            picture.source = joinPath(album.galleryFolder, picture.name);
        } else {
            picture.name = album.names[i];
            picture.source = i < album.sources.size() ? album.sources[i] : std::string();
            picture.ownCaption =
                i < album.ownCaptions.size() ? album.ownCaptions[i] : std::string();
        }
        stopIfRequested(m_host);
        m_skipLink = false;
        const int number = static_cast<int>(i) + 1;
        m_host.picturePlaced(placedBefore + number);
        if (m_host.showsPictures() && m_request.picturePath) {
            // Until the run ends, a copied picture is in the staging area; a web-ready gallery
            // without originals shows the source picture, which it does not copy.
            const std::string staged = m_request.picturePath(picture.name);
            m_host.pictureShown(!picture.source.empty() && !fileExists(staged) ? picture.source
                                                                               : staged);
        }
        decided.push_back(decide(album, picture, number));
    }
    return decided;
}

void PictureDecider::takeRecord(const ProjectRecord& record, const AlbumPictures& album) {
    (void)album;
    // The record's own choices and values stand while it is placed.
    m_manualCaptions = storedChoice(record.manualCaptions);
    setCaptionLinks(storedChoice(record.captionLinks));
    PictureValues values = *m_values;
    values.sourceFolder = record.sourceFolder;
    values.prefix = record.prefix;
    values.title = record.title;
    values.backgroundName = record.backgroundName;
    values.textColor = record.textColor;
    shareValues(std::move(values));
    m_recordCaption = record.caption;
    setCaption(record.caption);
    m_linkTarget = record.hyperlinkTarget;
    m_host.storedLinkRead(extractFileName(record.hyperlinkTarget.value_or(std::string())));
}

DecidedPicture PictureDecider::decide(const AlbumPictures& album, const Current& picture,
                                      int number) {
    settleCaption(picture);
    settleLink(album, picture);
    DecidedPicture decided;
    decided.number = number;
    decided.name = picture.name;
    decided.source = picture.source;
    decided.caption = m_caption;
    decided.linkTarget = m_linkTarget;
    decided.pictureLinkName = extractFileName(m_linkTarget.value_or(std::string()));
    PictureValues values = *m_values;
    values.manualCaptions = m_manualCaptions;
    values.captionLinks = m_captionLinks;
    shareValues(std::move(values));
    decided.values = m_values;
    finishLink(album, picture, decided);
    return decided;
}

void PictureDecider::setCaption(const std::string& caption) {
    m_caption = caption;
    m_host.captionChanged(caption);
}

void PictureDecider::setCaptionLinks(int choice) {
    // The picker follows the box when it changes; its Cancel clears only the wish to see it.
    if (choice != m_captionLinks) {
        m_captionLinks = choice;
        m_linkPickerWanted = choice == kOn;
    }
}

void PictureDecider::shareValues(PictureValues values) {
    if (values != *m_values) {
        m_values = std::make_shared<const PictureValues>(std::move(values));
    }
}

void PictureDecider::settleCaption(const Current& picture) {
    if (m_request.reuseCaptions == Answer::Yes) {
        return;
    }
    const bool modify = m_request.modifyRun;
    // A caption the picture gives itself is text, so it is kept as HTML that shows it.
    const std::string ownCaption =
        modify || m_request.captionSource != CaptionSource::Metadata
            ? std::string()
            : (picture.ownCaption.empty() ? picture.name : escapeHtmlText(picture.ownCaption));
    if (m_manualCaptions == kOn) {
        if (modify) {
            m_captionDefault = m_recordCaption;
        } else if (!ownCaption.empty()) {
            m_captionDefault = ownCaption;
        }
        setCaption(m_captionDefault);
        const std::string answer = m_host.promptText(
            {"Enter Caption for picture", "Enter the Picture Caption", m_captionDefault});
        setCaption(answer);
        m_captionDefault = answer;
    }
    if (m_caption.empty()) {
        // An empty answer means "no more prompts".
        m_manualCaptions = 0;
    }
    if (m_manualCaptions != kOn && !modify) {
        const std::string& caption = ownCaption.empty() ? picture.name : ownCaption;
        setCaption(caption);
        m_captionDefault = caption;
    }
    if (m_caption.empty()) {
        setCaption(picture.name);
    }
}

void PictureDecider::settleLink(const AlbumPictures& album, const Current& picture) {
    if (m_request.reuseLinks == Answer::Yes) {
        return;
    }
    const bool wanted = m_linkPickerWanted;
    setCaptionLinks(wanted ? kOn : 0);
    if (m_captionLinks == kOn) {
        const PickerResult result = m_host.showHyperlinkPicker();
        if (!result.clickedFile.empty()) {
            m_linkTarget = result.clickedFile;
            m_linkClicked = true;
        }
        switch (result.button) {
        case PickerButton::Skip:
            m_skipLink = true;
            break;
        case PickerButton::Cancel:
            m_skipLink = true;
            m_linkPickerWanted = false;
            break;
        case PickerButton::Done: {
            // Done with nothing ever chosen would link to no file: it counts as Skip. A
            // modify run's stored link stands, though.
            const bool storedLink =
                m_request.modifyRun && !m_linkTarget.value_or(std::string()).empty();
            if (!m_linkClicked && !storedLink) {
                m_skipLink = true;
            }
            break;
        }
        }
    }
    if (m_skipLink || m_captionLinks != kOn) {
        m_linkTarget = joinPath(album.galleryFolder, picture.name);
    }
    m_host.captionChanged(m_caption);
}

void PictureDecider::finishLink(const AlbumPictures& album, const Current& picture,
                                DecidedPicture& decided) {
    decided.captionLinkName = picture.name;
    if (m_skipLink || !(m_request.modifyRun || m_captionLinks == kOn)) {
        return;
    }
    const std::string target = m_linkTarget.value_or(std::string());
    const std::string name = extractFileName(target);
    std::string linkName = name;
    // Pages link by bare name, so a new run puts the chosen file beside them; a target that
    // already is that file is left alone, and a file of the source folder keeps its place.
    const std::string besidePages = joinPath(album.galleryFolder, name);
    if (!m_request.modifyRun && !target.empty() && target != besidePages &&
        !sameFile(target, besidePages)) {
        linkName = PictureCollector::freeName(name, [&album](const std::string& candidate) {
            return album.protectedNames != nullptr && album.protectedNames->contains(candidate);
        });
        decided.linkedFileSource = target;
    }
    // The project's own links, reused as they are, must name a file the gallery holds: a
    // page that links a missing file is a broken page. One picked anew is the user's choice.
    if (m_request.modifyRun && m_request.reuseLinks == Answer::Yes && !target.empty() &&
        linkName != picture.name && !identityOf(besidePages)) {
        const std::string shown =
            album.galleryPath.empty() ? picture.name : album.galleryPath + "/" + picture.name;
        const std::string problem = "links its caption to \"" + linkName + "\", which is not there";
        throw RunError("Record " + std::to_string(decided.number) + " of the project \"" +
                           m_request.projectPath + "\" (the picture \"" + shown + "\") " + problem +
                           " beside the pages in \"" + album.galleryFolder +
                           "\". Put the file back there, or lay the gallery out with other "
                           "links, and run again.",
                       besidePages, problem);
    }
    decided.captionLinkName = linkName;
    decided.captionLinked = true;
}

} // namespace vistrel
