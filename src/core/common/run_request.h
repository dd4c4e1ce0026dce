#pragma once

#include "common/choices.h"
#include "common/image_kind.h"
#include "common/web_format.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vistrel {

inline constexpr int kDefaultDisplaySize = 1600;
// A picture whose header claims more pixels than this (all frames together) is not decoded.
inline constexpr long long kDefaultMaxPixels = 200'000'000;

// Everything a run is asked to do, as a value: the window's and the batch command's settings
// at the moment the run starts. A run reads it and never writes it; what the run decides
// that the window shows afterwards comes back in its report. The meaning of each value is
// the settings model's (GenerationSettings).
struct RunRequest {
    std::string sourceFolder;
    std::string destinationFolder;
    std::optional<ImageKind> pictureKind;
    std::optional<PageLayout> picturesPerPage;
    std::string pageTitle;
    std::string filePrefix;
    Choice keepNames = Choice::Off;
    Choice askForEachPicture = Choice::Off;
    Choice manualCaptions = Choice::Off;
    Choice captionLinks = Choice::Off;
    bool linkPickerWanted = false;
    Choice modifyExisting = Choice::Off;
    std::string selectedProject;
    std::string background;
    std::optional<double> scale;
    std::int32_t textColor = 0;
    bool webReady = false;
    int displaySize = kDefaultDisplaySize;
    WebFormat webFormat = WebFormat::Jpeg;
    bool publishOriginals = false;
    bool keepLocation = false;
    long long maxPixels = kDefaultMaxPixels;
    std::string theme = "modern";
    bool themeFromGalleryOptions = false;
    std::string language = "en";
    PictureGrid pictureGrid = PictureGrid::Rows;
    bool pictureDetails = false;
    std::string baseUrl;
    bool albums = false;
    bool videos = false;
    CaptionSource captionSource = CaptionSource::FileName;
    PictureOrder pictureOrder = PictureOrder::Name;
};

} // namespace vistrel
