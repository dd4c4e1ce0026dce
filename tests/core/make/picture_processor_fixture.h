#pragma once

// What the tests of the libvips picture maker share: pictures made with libvips, a folder
// for the copies and jobs that point into it.

#include "make/picture_processor.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include <vips/vips8>

namespace vistrel::test {

inline constexpr int kBoxWidth = 250;
inline constexpr int kBoxHeight = 188;

// Black with the stored top-left quarter white, so that the upright copy shows where the
// orientation moved it.
inline vips::VImage quarterPicture(int width, int height) {
    using vips::VImage;
    VImage image = VImage::black(width, height, VImage::option()->set("bands", 3)).copy_memory();
    image.draw_rect({255, 255, 255}, 0, 0, std::max(1, width / 2), std::max(1, height / 2),
                    VImage::option()->set("fill", true));
    return image;
}

// The names of a picture's metadata fields that start with prefix.
inline std::set<std::string> fieldsOf(const vips::VImage& image, const std::string& prefix) {
    std::set<std::string> names;
    char** fields = vips_image_get_fields(image.get_image());
    for (char** field = fields; *field != nullptr; ++field) {
        if (std::string(*field).starts_with(prefix)) {
            names.insert(*field);
        }
        g_free(*field);
    }
    g_free(fields);
    return names;
}

class PictureProcessorTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("vistrel_core_tests"), 0); }

    void SetUp() override {
        std::filesystem::create_directories(m_dir.path() / "web");
        std::filesystem::create_directories(m_dir.path() / "thumbs");
    }

    PictureJob job(const std::string& file) const {
        PictureJob job;
        job.sourcePath = m_dir.str(file);
        const std::string stem = std::filesystem::path(file).stem().string();
        job.displayStem = m_dir.str("web/" + stem);
        job.thumbStem = m_dir.str("thumbs/" + stem);
        job.thumb2xStem = m_dir.str("thumbs/" + stem + "@2x");
        job.thumbWidth = kBoxWidth;
        job.thumbHeight = kBoxHeight;
        return job;
    }

    std::vector<PictureOutcome> process(const std::vector<PictureJob>& jobs) {
        return makeVipsPictureProcessor(3)->process(jobs, nullptr);
    }

    // The copies written so far, in both folders.
    std::vector<std::string> copiesMade() const {
        std::vector<std::string> names = fileNames(m_dir.path() / "web");
        for (const std::string& name : fileNames(m_dir.path() / "thumbs")) {
            names.push_back("thumbs/" + name);
        }
        return names;
    }

    TempDir m_dir;
};

} // namespace vistrel::test
