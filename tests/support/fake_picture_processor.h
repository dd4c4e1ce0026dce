#pragma once

// A stand-in for the libvips picture maker, for tests of the runs around it.

#include "collect/picture_metadata.h"
#include "make/picture_processor.h"
#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace vistrel::test {

// Writes a small file per output, with the extension of the format the job asks for, and
// reports every picture as 300 x 200, its display copy as large and its narrower display
// copies at the widths asked below that; a picture whose content reads "broken" is no
// picture, one that reads "huge" is too large.
class FakeProcessor : public PictureProcessor {
public:
    std::vector<PictureJob>* seen = nullptr;

    std::vector<PictureOutcome> process(const std::vector<PictureJob>& jobs,
                                        const std::function<void(int, int)>& progress) override {
        std::vector<PictureOutcome> outcomes;
        for (const PictureJob& job : jobs) {
            if (seen != nullptr) {
                seen->push_back(job);
            }
            PictureOutcome outcome;
            const std::string content = readFile(job.sourcePath);
            if (content == "huge") {
                outcome.failure = PictureFailure::TooLarge;
                outcome.error = "too large";
            } else if (content != "broken") {
                // A picture whose content reads "W H" has that oriented size.
                int width = 300;
                int height = 200;
                std::sscanf(content.c_str(), "%d %d", &width, &height);
                outcome.ok = true;
                outcome.width = width;
                outcome.height = height;
                outcome.displayFile = job.displayStem + extension(job.displayFormat);
                outcome.thumbFile = job.thumbStem + extension(job.thumbFormat);
                outcome.thumb2xFile = job.thumb2xStem + extension(job.thumbFormat);
                outcome.displayWidth = width;
                outcome.displayHeight = height;
                outcome.thumbWidth = outcome.thumb2xWidth = 10;
                outcome.thumbHeight = outcome.thumb2xHeight = 8;
                // Each copy says its size on its first line, as a header would.
                writeFile(outcome.displayFile, std::to_string(width) + " " +
                                                   std::to_string(height) + "\ncopy of " +
                                                   job.sourcePath);
                for (const int narrower : job.displayWidths) {
                    if (narrower < width) {
                        const int shorter = std::max(1, height * narrower / width);
                        outcome.narrowerDisplays.push_back({job.displayStem + "-" +
                                                                std::to_string(narrower) +
                                                                extension(job.displayFormat),
                                                            narrower, shorter});
                        writeFile(outcome.narrowerDisplays.back().file,
                                  std::to_string(narrower) + " " + std::to_string(shorter));
                    }
                }
                for (const std::string& file : {outcome.thumbFile, outcome.thumb2xFile}) {
                    writeFile(file, "10 8\ncopy of " + job.sourcePath);
                }
            } else {
                outcome.failure = PictureFailure::NotPicture;
                outcome.error = "not a picture";
            }
            outcomes.push_back(outcome);
            progress(static_cast<int>(outcomes.size()), static_cast<int>(jobs.size()));
        }
        return outcomes;
    }

    static const char* extension(WebFormat format) {
        return format == WebFormat::Webp ? ".webp" : format == WebFormat::Avif ? ".avif" : ".jpg";
    }

    std::optional<std::pair<int, int>> pixelSize(const std::string& path) override {
        int width = 0;
        int height = 0;
        if (std::sscanf(readFile(path).c_str(), "%d %d", &width, &height) != 2) {
            return std::nullopt;
        }
        return std::make_pair(width, height);
    }
};

// Pictures that say nothing of themselves: no caption, no date, no place to take out.
class PlainMetadataReader : public MetadataReader {
public:
    PictureMetadata read(const std::string&) override { return {}; }
    PlaceRemoval removePlace(const std::string&) override { return {}; }
};

} // namespace vistrel::test
