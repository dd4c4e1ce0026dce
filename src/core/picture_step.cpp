/*
 * Places the pictures of a page run one position at a time, sharing RunState with
 * GenerationSettings and RunHost. advancePicture picks the next picture (the next collected name
 * in a new run, the next project record in a modify run). placePicture then numbers it, shows it,
 * settles its caption and link through the host's prompts, and writes its project record and
 * table-of-contents entry. finishLink then turns the settled link into the caption anchor, copying
 * a chosen file beside the pages when needed. In a modify run, recordPlaced keeps a record that
 * has been read from being placed twice.
 */
#include "picture_step.h"

#include "file_operations.h"
#include "generation_settings.h"
#include "html_text.h"
#include "path_helpers.h"
#include "picture_collector.h"
#include "run_host.h"
#include "run_state.h"

namespace vistrel {

namespace {

std::string anchorFor(const std::string& name) {
    return "<a href=\"" + encodeUrlName(name) + "\"";
}

} // namespace

PictureStep::PictureStep(RunState& state, GenerationSettings& settings, RunHost& host)
    : m_state(state), m_settings(settings), m_host(host) {}

// Returns true when a picture filled the position. Both flags are reset first, so a position that
// fails leaves no stale skip or placed state for finishLink.
bool PictureStep::placePicture() {
    m_state.hyperlinkSkip = false;
    m_state.positionPlaced = false;
    if (m_state.modifyRun) {
        if (m_state.recordPlaced) {
            // No record has been read since this one was placed: nothing is left.
            m_state.pictureNumber = m_state.pictureCount + 1;
            m_state.placedNumber = m_state.pictureNumber;
            return false;
        }
        m_state.recordPlaced = true;
        m_state.pictureNumber = m_state.recordNumber;
    } else {
        ++m_state.pictureNumber;
    }
    m_state.placedNumber = m_state.pictureNumber;
    // An empty name (advancePicture ran out of pictures) or a number past the count ends
    // placement; placedNumber still holds the number that was tried.
    if (m_state.currentPicture.empty() || m_state.pictureNumber > m_state.pictureCount) {
        return false;
    }

    m_host.showPictureNumber(m_state.pictureNumber);
    m_host.showPicture(joinPath(m_settings.destinationFolder(), m_state.currentPicture));
    settleCaption();
    settleLink();

    // The record keeps the background by file name only, and a missing layout choice is written as
    // two pictures a page.
    m_state.projectFile.writeRecord(
        {m_state.pictureNumber, m_state.currentPicture, m_settings.sourceFolder(),
         m_settings.destinationFolder(), choiceNumber(m_settings.manualCaptions()),
         choiceNumber(m_settings.captionLinks()),
         pageLayoutText(m_settings.picturesPerPage().value_or(PageLayout::Two)),
         m_settings.filePrefix(), m_settings.pageTitle(), m_state.caption,
         extractFileName(m_settings.background()), m_settings.textColor(),
         m_state.hyperlinkTarget});
    m_state.toc.writeEntry(m_state.pageFileName, pageCaption(), m_settings.textColor());
    m_state.positionPlaced = true;
    return true;
}

std::string PictureStep::pageCaption() const {
    // The default caption is the file name, which comes from the file system; a typed
    // caption is the author's own HTML.
    if (m_state.caption == m_state.currentPicture) {
        return escapeHtmlText(m_state.caption);
    }
    return m_state.caption;
}

void PictureStep::setCaption(const std::string& caption) {
    m_state.caption = caption;
    m_host.showCaption(caption);
}

// When captionAnswer is Yes, the caption is left as it is. Otherwise, with manual captions on, the
// prompt starts from the last answer (in a modify run, the record's caption), and its answer
// becomes the default for the next picture.
void PictureStep::settleCaption() {
    if (m_state.captionAnswer == Answer::Yes) {
        return;
    }
    if (m_settings.manualCaptions() == Choice::On) {
        if (m_state.modifyRun) {
            m_state.captionDefault = m_state.recordCaption;
        }
        setCaption(m_state.captionDefault);
        const std::string answer =
            m_host.promptText({"Enter Caption for picture", "Enter the Picture Caption",
                               m_state.captionDefault, 400, 900});
        setCaption(answer);
        m_state.captionDefault = answer;
    }
    if (m_state.caption.empty()) {
        // An empty answer means "no more prompts".
        m_settings.setManualCaptions(Choice::Off);
    }
    // Without prompts, a new run captions by file name, while a modify run keeps the record's
    // caption that readNextRecord set.
    if (m_settings.manualCaptions() != Choice::On && !m_state.modifyRun) {
        setCaption(m_state.currentPicture);
        m_state.captionDefault = m_state.currentPicture;
    }
    // Covers an empty prompt answer and a record with no caption: the file name is used.
    if (m_state.caption.empty()) {
        setCaption(m_state.currentPicture);
    }
}

// With linkAnswer Yes, the stored target is used without asking. Otherwise the picker is shown
// while linkPickerWanted holds, and Cancel turns it off for the following pictures.
void PictureStep::settleLink() {
    if (m_state.linkAnswer == Answer::Yes) {
        m_state.pictureLink = m_state.hyperlinkTarget.value_or(std::string());
        return;
    }
    m_settings.setCaptionLinks(m_settings.linkPickerWanted() ? Choice::On : Choice::Off);
    if (m_settings.captionLinks() == Choice::On) {
        const PickerResult result = m_host.showHyperlinkPicker();
        if (!result.clickedFile.empty()) {
            m_state.hyperlinkTarget = result.clickedFile;
            m_state.linkClicked = true;
        }
        switch (result.button) {
        case PickerButton::Skip:
            m_state.hyperlinkSkip = true;
            break;
        case PickerButton::Cancel:
            m_state.hyperlinkSkip = true;
            m_settings.setLinkPickerWanted(false);
            break;
        case PickerButton::Done: {
            // Done with nothing ever chosen would link to no file: it counts as Skip. A
            // modify run's stored link stands, though.
            const bool storedLink =
                m_state.modifyRun && !m_state.hyperlinkTarget.value_or(std::string()).empty();
            if (!m_state.linkClicked && !storedLink) {
                m_state.hyperlinkSkip = true;
            }
            break;
        }
        }
    }
    // A skipped or unwanted link falls back to the picture itself in the destination folder.
    if (m_state.hyperlinkSkip || m_settings.captionLinks() != Choice::On) {
        m_state.hyperlinkTarget = joinPath(m_settings.destinationFolder(), m_state.currentPicture);
    }
    m_state.pictureLink = m_state.hyperlinkTarget.value_or(std::string());
    m_host.showCaption(m_state.caption);
}

// Must run after settleLink, because it reads hyperlinkSkip and positionPlaced and then clears the
// skip flag. The anchor is an opening a tag whose href is the URL-encoded bare name.
void PictureStep::finishLink() {
    if (!m_state.hyperlinkSkip && (m_state.modifyRun || m_settings.captionLinks() == Choice::On)) {
        const std::string target = m_state.hyperlinkTarget.value_or(std::string());
        const std::string name = extractFileName(target);
        std::string linkName = name;
        // Pages link by bare name, so a new run puts the chosen file beside them; a target
        // that already is that file is left alone, and a file of the source folder keeps
        // its place.
        const std::string besidePages = joinPath(m_settings.destinationFolder(), name);
        if (!m_state.modifyRun && m_state.positionPlaced && !target.empty() &&
            target != besidePages && !sameFile(target, besidePages)) {
            // The copy gets a name outside protectedNames, so no source-folder file that lies in
            // the gallery is written over. The copy goes to staging, not straight into the folder.
            linkName = PictureCollector::freeName(name, [this](const std::string& candidate) {
                return m_state.protectedNames.contains(candidate);
            });
            copyToNewFile(target, m_state.staging.stage(linkName));
        }
        m_state.captionAnchor = anchorFor(linkName);
    } else {
        m_state.captionAnchor = anchorFor(m_state.currentPicture);
    }
    m_state.hyperlinkSkip = false;
}

// An empty currentPicture tells placePicture that the collected pictures are used up.
void PictureStep::advancePicture() {
    if (m_state.modifyRun) {
        readNextRecord();
        return;
    }
    if (m_state.nextPicture < m_state.pictures.size()) {
        m_state.currentPicture = m_state.pictures[m_state.nextPicture++];
    } else {
        m_state.currentPicture.clear();
    }
}

// At the end of the working copy, nothing changes and recordPlaced stays set, so the next
// placePicture reports that no picture is left.
bool PictureStep::readNextRecord() {
    if (m_state.workingCopy.atEnd()) {
        return false;
    }
    const ProjectRecord record = m_state.workingCopy.readRecord();
    // Records are placed in file order, each once, whatever numbers an edit left them.
    m_state.recordNumber = m_state.workingCopy.recordsRead();
    m_state.pictureNumber = m_state.recordNumber;
    m_state.currentPicture = record.pictureName;
    m_settings.setSourceFolder(record.sourceFolder);
    m_settings.applyProjectSettings(record);
    // A moved or copied gallery is laid out where it now is.
    m_settings.setDestinationFolder(m_state.galleryFolder);
    m_state.recordCaption = record.caption;
    setCaption(record.caption);
    m_state.hyperlinkTarget = record.hyperlinkTarget;
    // The picker shows the stored link's file name, which is empty when the record has none.
    m_host.setPickerLinkName(extractFileName(record.hyperlinkTarget.value_or(std::string())));
    m_state.recordPlaced = false;
    return true;
}

} // namespace vistrel
