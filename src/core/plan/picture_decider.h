#pragma once

#include "common/choices.h"
#include "common/project_record.h"
#include "plan/decided_picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace vistrel {

class RunHost;

// A modify run's answer to "Use default captions?" or "Use default hyperlinks?"; a new run
// asks neither.
enum class Answer { None, Yes, No };

// What deciding the pictures starts from: the run's choices as the user made them.
struct DecisionRequest {
    bool modifyRun = false;
    CaptionSource captionSource = CaptionSource::FileName;
    // The caption and link choices (0 off, 1 on, 2 greyed), and whether the link picker is
    // to be shown.
    int manualCaptions = 0;
    int captionLinks = 0;
    bool linkPickerWanted = false;
    Answer reuseCaptions = Answer::None;
    Answer reuseLinks = Answer::None;
    // The values every picture of a new run is placed with (a modify run takes its records').
    PictureValues values;
    // The gallery's project, named in the message about a record that cannot be laid out.
    std::string projectPath;
    // Where a placed picture is now, for a host that shows the pictures as they are placed.
    std::function<std::string(const std::string& galleryName)> picturePath;
};

// One album's pictures as the earlier stages left them, in the order they are placed.
struct AlbumPictures {
    // The album's folder in the gallery, relative ("" for the top album), and its full path.
    std::string galleryPath;
    std::string galleryFolder;
    // The album's pictures' folder relative to the top of the source.
    std::string sourcePath;
    // New run: the pictures' gallery names, their sources and the captions they give
    // themselves (plain text; empty: none).
    std::span<const std::string> names;
    std::span<const std::string> sources;
    std::span<const std::string> ownCaptions;
    // Modify run: the album's records, in file order.
    std::span<const ProjectRecord> records;
    // Files of the source folder that lie in the gallery folder: a picked file never takes
    // one of their names.
    const std::set<std::string>* protectedNames = nullptr;
};

// Asks the host, picture by picture and album after album, what a run needs to know of each
// picture (its caption, its link), in the order the pages place them, and hands back the
// decided pictures. It writes nothing: the pages and the project are made from what it
// decided. Its choices carry on from one album to the next, as the user's do.
class PictureDecider {
public:
    PictureDecider(DecisionRequest request, RunHost& host);

    // The album's pictures decided; placedBefore counts the pictures of the albums before it,
    // so that the host's count runs on across albums. Throws RunStopped when the host asks
    // the run to stop, and RunError for a record whose caption links a file the gallery
    // does not hold.
    std::vector<DecidedPicture> decideAlbum(const AlbumPictures& album, int placedBefore);

    // The choices as the pictures left them: an empty caption answer turns captions off, the
    // picker's Cancel turns links off, a modify run takes each record's.
    int manualCaptions() const { return m_manualCaptions; }
    int captionLinks() const { return m_captionLinks; }
    bool linkPickerWanted() const { return m_linkPickerWanted; }
    // The values in effect now: a new run's, or a modify run's last record's.
    const std::shared_ptr<const PictureValues>& values() const { return m_values; }

private:
    struct Current {
        std::string name;
        std::string source;
        std::string ownCaption;
        const ProjectRecord* record = nullptr;
    };

    DecidedPicture decide(const AlbumPictures& album, const Current& picture, int number);
    void takeRecord(const ProjectRecord& record, const AlbumPictures& album);
    void settleCaption(const Current& picture);
    void settleLink(const AlbumPictures& album, const Current& picture);
    void finishLink(const AlbumPictures& album, const Current& picture, DecidedPicture& decided);
    void setCaption(const std::string& caption);
    void setCaptionLinks(int choice);
    void shareValues(PictureValues values);

    DecisionRequest m_request;
    RunHost& m_host;
    int m_manualCaptions = 0;
    int m_captionLinks = 0;
    bool m_linkPickerWanted = false;
    // The caption being settled, and the next picture's default.
    std::string m_caption;
    std::string m_captionDefault = "First image caption";
    std::string m_recordCaption;
    // The link being settled.
    std::optional<std::string> m_linkTarget;
    bool m_skipLink = false;
    // Whether a file was clicked in the picker during this run.
    bool m_linkClicked = false;
    std::shared_ptr<const PictureValues> m_values;
};

} // namespace vistrel
