#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vistrel {

// How a picture was taken, as its EXIF block says, for galleries that show it. It holds
// only what the photographer chose to publish by asking for details: never the place, a
// serial number or an owner's name, which are not read at all.
struct PictureDetails {
    // Bytes as the file holds them; see detailText.
    std::string make;
    std::string model;
    std::string lens;
    // Millimetres, and the 35 mm film equivalent when the file gives it.
    std::optional<double> focalLength;
    std::optional<int> focalLength35;
    // Seconds as a fraction, as EXIF keeps them (1/250 is {1, 250}).
    std::optional<std::pair<long, long>> exposureTime;
    std::optional<double> fNumber;
    std::optional<long> iso;
    // EXIF DateTimeOriginal, "YYYY:MM:DD HH:MM:SS".
    std::string takenAt;

    bool operator==(const PictureDetails&) const = default;
};

// One line of a picture's details as the pages show it: "Camera", "Canon EOS R5". Both are
// plain text, escaped by whoever writes them.
struct PictureDetail {
    std::string label;
    std::string value;

    bool operator==(const PictureDetail&) const = default;
};

// The words of the lines in the gallery's language; English unless given.
struct DetailWords {
    std::string camera = "Camera";
    std::string lens = "Lens";
    std::string focalLength = "Focal length";
    // After the focal length, in brackets, where the 35 mm film one differs; {mm} its value.
    std::string equivalent = "35 mm equivalent: {mm} mm";
    std::string exposure = "Exposure";
    std::string iso = "ISO";
    std::string taken = "Taken";
    // The date and time taken as the language writes them; unset: "2024-06-01 14:03".
    std::function<std::string(int year, int month, int day, int hour, int minute)> date{};
};

// The lines to show, in a fixed order (camera, lens, focal length, exposure, ISO, taken),
// each only when the picture says it; empty when it says none of them.
std::vector<PictureDetail> detailLines(const PictureDetails& details,
                                       const DetailWords& words = {});

// The camera's name: the model, after the make unless the model already names it
// ("Canon" + "Canon EOS R5" is "Canon EOS R5"; "NIKON CORPORATION" + "NIKON D750" is
// "NIKON D750"), the company's legal words ("CORPORATION", "Co., Ltd.") left out.
std::string cameraName(std::string_view make, std::string_view model);

// A field's bytes as one line of UTF-8 text: other bytes read as Latin-1, runs of white space
// and NULs made one space, trimmed, and cut at a character's end after 200 bytes, so that no
// field can swell every page.
std::string detailText(std::string_view bytes);

} // namespace vistrel
