#include "run/picture_step.h"

#include "collect/picture_collector.h"
#include "common/html_text.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "common/run_host.h"
#include "common/run_stop.h"
#include "make/web_copy_cache.h"
#include "run/generation_settings.h"
#include "run/run_state.h"
#include "store/file_operations.h"

#include <filesystem>

namespace vistrel {

namespace {

std::string anchorFor(const std::string& name) {
    return "<a href=\"" + encodeUrlName(name) + "\"";
}

} // namespace

PictureStep::PictureStep(RunState& state, GenerationSettings& settings, RunHost& host)
    : m_state(state), m_settings(settings), m_host(host) {}

bool PictureStep::placePicture() {
    stopIfRequested(m_host);
    m_state.link.skip = false;
    m_state.cursor.positionPlaced = false;
    if (m_state.modifyRun) {
        if (m_state.cursor.recordPlaced) {
            // No record has been read since this one was placed: nothing is left.
            m_state.cursor.pictureNumber = m_state.cursor.pictureCount + 1;
            m_state.cursor.placedNumber = m_state.cursor.pictureNumber;
            return false;
        }
        m_state.cursor.recordPlaced = true;
        m_state.cursor.pictureNumber = m_state.cursor.recordNumber;
    } else {
        ++m_state.cursor.pictureNumber;
    }
    m_state.cursor.placedNumber = m_state.cursor.pictureNumber;
    if (m_state.cursor.currentPicture.empty() ||
        m_state.cursor.pictureNumber > m_state.cursor.pictureCount) {
        return false;
    }

    m_host.picturePlaced(m_state.placedBefore + m_state.cursor.pictureNumber);
    // Until the run ends, a copied picture is in the staging area; a web-ready gallery
    // without originals shows the source picture, which it does not copy.
    if (m_host.showsPictures()) {
        const std::string staged = m_state.out.staging.currentPath(m_state.cursor.currentPicture);
        m_host.pictureShown(!m_state.cursor.currentSource.empty() && !fileExists(staged)
                                ? m_state.cursor.currentSource
                                : staged);
    }
    settleCaption();
    settleLink();

    // One project holds every album's records: a picture's name says its album's folder, and
    // every record names the top folders, so that a moved gallery is laid out where it is.
    const std::string& album = m_state.out.albumPath;
    const std::string& picture = m_state.cursor.currentPicture;
    m_state.out.projectFile.writeRecord(
        {m_state.cursor.pictureNumber, album.empty() ? picture : album + "/" + picture,
         m_state.sourceFolder, m_state.out.galleryFolder, choiceNumber(m_settings.manualCaptions()),
         choiceNumber(m_settings.captionLinks()),
         pageLayoutText(m_settings.picturesPerPage().value_or(PageLayout::Two)),
         m_settings.filePrefix(), m_settings.pageTitle(), m_state.caption.text,
         extractFileName(m_settings.background()), m_settings.textColor(), m_state.link.target});
    m_state.out.toc.writeEntry(m_state.out.pageFileName, pageCaption(), m_settings.textColor());
    // Only web-ready pages are written from the placed pictures; classic pages stream, so
    // a classic run's memory stays flat however many pictures it places.
    if (m_settings.webReady()) {
        // A file name is already plain text; a typed caption is the author's HTML.
        const bool nameCaption = m_state.caption.text == m_state.cursor.currentPicture;
        m_state.out.placed.push_back(
            {m_state.cursor.currentPicture, m_state.cursor.currentSource, pageCaption(),
             nameCaption ? m_state.caption.text : textFromHtml(m_state.caption.text), ""});
    }
    m_state.cursor.positionPlaced = true;
    return true;
}

std::string PictureStep::pageCaption() const {
    // The default caption is the file name, which comes from the file system; a typed
    // caption is the author's own HTML.
    if (m_state.caption.text == m_state.cursor.currentPicture) {
        return escapeHtmlText(m_state.caption.text);
    }
    return m_state.caption.text;
}

void PictureStep::setCaption(const std::string& caption) {
    m_state.caption.text = caption;
    m_host.captionChanged(caption);
}

void PictureStep::settleCaption() {
    if (m_state.caption.reuseStored == Answer::Yes) {
        return;
    }
    // A caption the picture gives itself is text, so it is kept as HTML that shows it.
    const std::string ownCaption =
        m_state.modifyRun || m_settings.captionSource() != CaptionSource::Metadata
            ? std::string()
            : (m_state.cursor.ownCaption.empty() ? m_state.cursor.currentPicture
                                                 : escapeHtmlText(m_state.cursor.ownCaption));
    if (m_settings.manualCaptions() == Choice::On) {
        if (m_state.modifyRun) {
            m_state.caption.defaultText = m_state.caption.recordCaption;
        } else if (!ownCaption.empty()) {
            m_state.caption.defaultText = ownCaption;
        }
        setCaption(m_state.caption.defaultText);
        const std::string answer =
            m_host.promptText({"Enter Caption for picture", "Enter the Picture Caption",
                               m_state.caption.defaultText});
        setCaption(answer);
        m_state.caption.defaultText = answer;
    }
    if (m_state.caption.text.empty()) {
        // An empty answer means "no more prompts".
        m_settings.setManualCaptions(Choice::Off);
    }
    if (m_settings.manualCaptions() != Choice::On && !m_state.modifyRun) {
        const std::string& caption =
            ownCaption.empty() ? m_state.cursor.currentPicture : ownCaption;
        setCaption(caption);
        m_state.caption.defaultText = caption;
    }
    if (m_state.caption.text.empty()) {
        setCaption(m_state.cursor.currentPicture);
    }
}

void PictureStep::settleLink() {
    if (m_state.link.reuseStored == Answer::Yes) {
        m_state.link.pictureLink = m_state.link.target.value_or(std::string());
        return;
    }
    m_settings.setCaptionLinks(m_settings.linkPickerWanted() ? Choice::On : Choice::Off);
    if (m_settings.captionLinks() == Choice::On) {
        const PickerResult result = m_host.showHyperlinkPicker();
        if (!result.clickedFile.empty()) {
            m_state.link.target = result.clickedFile;
            m_state.link.clicked = true;
        }
        switch (result.button) {
        case PickerButton::Skip:
            m_state.link.skip = true;
            break;
        case PickerButton::Cancel:
            m_state.link.skip = true;
            m_settings.setLinkPickerWanted(false);
            break;
        case PickerButton::Done: {
            // Done with nothing ever chosen would link to no file: it counts as Skip. A
            // modify run's stored link stands, though.
            const bool storedLink =
                m_state.modifyRun && !m_state.link.target.value_or(std::string()).empty();
            if (!m_state.link.clicked && !storedLink) {
                m_state.link.skip = true;
            }
            break;
        }
        }
    }
    if (m_state.link.skip || m_settings.captionLinks() != Choice::On) {
        m_state.link.target =
            joinPath(m_settings.destinationFolder(), m_state.cursor.currentPicture);
    }
    m_state.link.pictureLink = m_state.link.target.value_or(std::string());
    m_host.captionChanged(m_state.caption.text);
}

void PictureStep::finishLink() {
    if (!m_state.link.skip && (m_state.modifyRun || m_settings.captionLinks() == Choice::On)) {
        const std::string target = m_state.link.target.value_or(std::string());
        const std::string name = extractFileName(target);
        std::string linkName = name;
        // Pages link by bare name, so a new run puts the chosen file beside them; a target
        // that already is that file is left alone, and a file of the source folder keeps
        // its place.
        const std::string besidePages = joinPath(m_settings.destinationFolder(), name);
        if (!m_state.modifyRun && m_state.cursor.positionPlaced && !target.empty() &&
            target != besidePages && !sameFile(target, besidePages)) {
            linkName = PictureCollector::freeName(name, [this](const std::string& candidate) {
                return m_state.out.protectedNames.contains(candidate);
            });
            // The chosen file is published, never what a link in its place points at
            // outside its own folder.
            copyToNewFile(target, m_state.out.staging.stage(linkName),
                          LinkPolicy::linksWithin(std::filesystem::path(target).parent_path()));
        }
        // The project's own links, reused as they are; one picked anew is the user's choice.
        if (m_state.modifyRun && m_state.link.reuseStored == Answer::Yes &&
            m_state.cursor.positionPlaced && !target.empty() &&
            linkName != m_state.cursor.currentPicture && !identityOf(besidePages)) {
            refuseMissingLink(linkName);
        }
        m_state.link.captionAnchor = anchorFor(linkName);
        m_state.out.linkedNames.insert(linkName);
        if (m_state.cursor.positionPlaced && !m_state.out.placed.empty() &&
            linkName != m_state.cursor.currentPicture) {
            m_state.out.placed.back().link = linkName;
        }
    } else {
        m_state.link.captionAnchor = anchorFor(m_state.cursor.currentPicture);
    }
    m_state.link.skip = false;
}

void PictureStep::refuseMissingLink(const std::string& linkName) const {
    // A page that links a file the gallery does not have is a broken page: the run stops
    // before it is published, as for a missing picture.
    const std::string& album = m_state.out.albumPath;
    const std::string picture =
        album.empty() ? m_state.cursor.currentPicture : album + "/" + m_state.cursor.currentPicture;
    const std::string problem = "links its caption to \"" + linkName + "\", which is not there";
    throw RunError("Record " + std::to_string(m_state.cursor.recordNumber) + " of the project \"" +
                       m_state.out.selectedProjectPath + "\" (the picture \"" + picture + "\") " +
                       problem + " beside the pages in \"" + m_settings.destinationFolder() +
                       "\". Put the file back there, or lay the gallery out with other links, "
                       "and run again.",
                   joinPath(m_settings.destinationFolder(), linkName), problem);
}

void PictureStep::advancePicture() {
    if (m_state.modifyRun) {
        readNextRecord();
        return;
    }
    // Sources and own captions are kept only by runs that use them.
    const auto entryOf = [this](const std::vector<std::string>& entries) {
        return m_state.cursor.nextPicture < entries.size() ? entries[m_state.cursor.nextPicture]
                                                           : std::string();
    };
    if (m_state.cursor.nextPicture < m_state.cursor.pictures.size()) {
        m_state.cursor.currentSource = entryOf(m_state.cursor.pictureSources);
        m_state.cursor.ownCaption = entryOf(m_state.cursor.pictureCaptions);
        m_state.cursor.currentPicture = m_state.cursor.pictures[m_state.cursor.nextPicture++];
    } else {
        m_state.cursor.currentPicture.clear();
        m_state.cursor.currentSource.clear();
        m_state.cursor.ownCaption.clear();
    }
}

bool PictureStep::readNextRecord() {
    if (m_state.cursor.nextRecord >= m_state.cursor.records.size()) {
        return false;
    }
    const ProjectRecord& record = m_state.cursor.records[m_state.cursor.nextRecord++];
    // Records are placed in file order, each once, whatever numbers an edit left them.
    m_state.cursor.recordNumber = static_cast<int>(m_state.cursor.nextRecord);
    m_state.cursor.pictureNumber = m_state.cursor.recordNumber;
    m_state.cursor.currentPicture = extractFileName(record.pictureName);
    m_state.cursor.currentSource = joinPath(m_state.out.albumFolder, m_state.cursor.currentPicture);
    m_state.sourceFolder = record.sourceFolder;
    const std::string& album = m_state.out.albumSourcePath;
    m_settings.setSourceFolder(album.empty() ? record.sourceFolder
                                             : joinPath(record.sourceFolder, album));
    m_settings.applyProjectSettings(record);
    // A moved or copied gallery is laid out where it now is.
    m_settings.setDestinationFolder(m_state.out.albumFolder);
    m_state.caption.recordCaption = record.caption;
    setCaption(record.caption);
    m_state.link.target = record.hyperlinkTarget;
    m_host.storedLinkRead(extractFileName(record.hyperlinkTarget.value_or(std::string())));
    m_state.cursor.recordPlaced = false;
    return true;
}

} // namespace vistrel
