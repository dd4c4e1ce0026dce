#pragma once

#include "common/choices.h"
#include "common/left_out_file.h"
#include "run/run_messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vistrel {

// How a run ended. Every way ends the program through the host.
enum class RunOutcome {
    // The site was written and its table of contents handed to the browser.
    Finished,
    // The user declined to overwrite an existing project: nothing was written.
    Declined,
    // A modify run without an existing selected project: nothing was written.
    NoProject,
};

// The values of a laid-out project that the window shows after a modify run.
struct ProjectValuesAfterRun {
    std::string sourceFolder;
    std::string destinationFolder;
    std::string prefix;
    std::string title;
    std::string backgroundName;
    std::int32_t textColor = 0;
};

// What a run decided that its settings did not say, for the window to show afterwards.
struct SettingsAfterRun {
    // A new run without a background took the default one.
    std::optional<std::string> background;
    // The caption and link choices as the pictures left them (an empty caption, the picker's
    // Cancel), and whether the link picker is still wanted.
    std::optional<Choice> manualCaptions;
    std::optional<Choice> captionLinks;
    std::optional<bool> linkPickerWanted;
    // A modify run: the project's own values.
    std::optional<ProjectValuesAfterRun> project;
};

// What a run did, as the window and the batch command tell it.
struct RunReport {
    RunOutcome outcome = RunOutcome::Finished;
    // Everything placed, clips included, and the clips among them.
    int pictures = 0;
    int clips = 0;
    int pages = 0;
    // The page a visitor starts from: the table of contents, or a web-ready gallery's top
    // album page.
    std::string tocPath;
    bool webReady = false;
    // Pictures published under another name than their own: (own name, published name).
    std::vector<std::pair<std::string, std::string>> renamedPictures;
    std::vector<RenamedAlbum> renamedAlbums;
    // Pictures whose metadata could not be read, so that their caption came from the next
    // source.
    int metadataFallbacks = 0;
    LeftOutFiles leftOut;
    // The run's limit on a picture's pixels, which the message about left-out files names.
    long long maxPixels = 0;
    std::vector<std::string> originalsWithPlace;
    std::vector<std::string> originalsWithheld;
    SettingsAfterRun settings;
};

// The closing line of a finished run: "Done: 12 pictures, 6 gallery pages; table of
// contents: ..." ("2 album pages; gallery: ..." for a web-ready one) with what was renamed,
// left out or withheld.
std::string runSummary(const RunReport& report);

} // namespace vistrel
