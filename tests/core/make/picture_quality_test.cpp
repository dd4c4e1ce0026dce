// The copies keep the quality of the thumbnail operation that made them before: each is
// compared, pixel by pixel, with what that operation makes of the same picture, encoded the
// same way. The pictures carry the light grain of a camera at a low sensitivity, on which
// resize kernels differ.

#include "picture_processor_fixture.h"

#include <cmath>
#include <functional>

namespace vistrel {
namespace {

using namespace test;
using vips::VImage;

// Smooth shapes under light sensor grain, like a photograph.
VImage photoPicture(int width, int height, int bands, int seed) {
    std::vector<VImage> planes;
    for (int band = 0; band < bands; ++band) {
        const VImage shapes = VImage::perlin(
            width, height, VImage::option()->set("cell_size", 64)->set("seed", seed + band));
        const VImage grain = VImage::gaussnoise(
            width, height,
            VImage::option()->set("sigma", 4)->set("mean", 0)->set("seed", seed + band + 50));
        planes.push_back(shapes * 90 + 128 + grain);
    }
    VImage picture = planes[0];
    for (std::size_t band = 1; band < planes.size(); ++band) {
        picture = picture.bandjoin(planes[band]);
    }
    const auto interpretation = bands < 3 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
    return picture.cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", interpretation))
        .copy_memory();
}

VImage withTransparentHalf(const VImage& picture) {
    VImage alpha = VImage::black(picture.width(), picture.height()).copy_memory();
    alpha.draw_rect({255}, 0, 0, picture.width(), picture.height() / 2,
                    VImage::option()->set("fill", true));
    return picture.bandjoin(alpha.cast(VIPS_FORMAT_UCHAR));
}

void saveCameraJpeg(const VImage& picture, const std::string& path) {
    picture.jpegsave(path.c_str(), VImage::option()->set("Q", 92)->set("subsample_mode",
                                                                       VIPS_FOREIGN_SUBSAMPLE_ON));
}

// The earlier pipeline: the thumbnail operation decodes the larger of the display copy and
// the 2x thumbnail, and the thumbnail of an image in memory makes the others from it.
struct Copies {
    VImage display;
    VImage thumb2x;
    VImage thumb;
};

Copies earlierCopies(const std::string& path, const PictureJob& job, bool displayLarger) {
    const int displayEdge = job.displayLongEdge;
    const int width2x = 2 * job.thumbWidth;
    const int height2x = 2 * job.thumbHeight;
    const VImage header = VImage::new_from_file(path.c_str());
    auto* options = VImage::option()
                        ->set("height", displayLarger ? displayEdge : height2x)
                        ->set("size", VIPS_SIZE_DOWN)
                        ->set("option_string", "fail_on=error");
    if (header.get_typeof("icc-profile-data") != 0) {
        options->set("export_profile", "srgb");
    }
    const VImage working =
        VImage::thumbnail(path.c_str(), displayLarger ? displayEdge : width2x, options)
            .copy_memory();
    const auto fit = [](const VImage& image, int width, int height) {
        return image
            .thumbnail_image(width,
                             VImage::option()->set("height", height)->set("size", VIPS_SIZE_DOWN))
            .copy_memory();
    };
    Copies copies;
    copies.display = displayLarger ? working : fit(working, displayEdge, displayEdge);
    copies.thumb2x = displayLarger ? fit(working, width2x, height2x) : working;
    copies.thumb = fit(copies.thumb2x, job.thumbWidth, job.thumbHeight);
    return copies;
}

// image as a copy of that kind holds it: a JPEG's losses are the same for both sides.
VImage asWritten(const VImage& image, const std::string& extension) {
    if (extension == ".png") {
        return image;
    }
    void* data = nullptr;
    std::size_t size = 0;
    image.write_to_buffer(
        ".jpg", &data, &size,
        VImage::option()->set("Q", 82)->set("optimize_coding", true)->set("strip", true));
    const VImage decoded = VImage::new_from_buffer(data, size, "").copy_memory();
    g_free(data);
    return decoded;
}

struct Difference {
    double largest;
    double mean;
};

// What a viewer sees: transparency over a white page.
VImage onWhite(const VImage& image) {
    return image.has_alpha() ? image.flatten(VImage::option()->set("background", 255)) : image;
}

Difference difference(const VImage& made, const VImage& expected) {
    const VImage gap =
        (onWhite(made).cast(VIPS_FORMAT_INT) - onWhite(expected).cast(VIPS_FORMAT_INT)).abs();
    return {gap.max(), gap.avg()};
}

VImage blurred(const VImage& image) {
    return image.gaussblur(1.5, VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
}

// Mean structural similarity of the luma of two pictures of one size (Gaussian window of
// sigma 1.5, the usual constants).
double similarity(const VImage& made, const VImage& expected) {
    const auto luma = [](const VImage& image) {
        return onWhite(image)
            .colourspace(VIPS_INTERPRETATION_B_W)
            .cast(VIPS_FORMAT_FLOAT)
            .copy_memory();
    };
    const VImage x = luma(made);
    const VImage y = luma(expected);
    const double c1 = std::pow(0.01 * 255, 2);
    const double c2 = std::pow(0.03 * 255, 2);
    const VImage muX = blurred(x);
    const VImage muY = blurred(y);
    const VImage varX = blurred(x * x) - muX * muX;
    const VImage varY = blurred(y * y) - muY * muY;
    const VImage covariance = blurred(x * y) - muX * muY;
    return (((2 * muX * muY + c1) * (2 * covariance + c2)) /
            ((muX * muX + muY * muY + c1) * (varX + varY + c2)))
        .avg();
}

struct QualityCase {
    const char* file;
    std::function<void(const std::string&)> make;
    int displayLongEdge;
    // The display copy is at least as large as the 2x thumbnail.
    bool displayLarger;
    const char* extension;
};

TEST_F(PictureProcessorTest, CopiesMatchTheEarlierThumbnailPipeline) {
    const auto jpeg = [](int width, int height, int bands, int orientation) {
        return [=](const std::string& path) {
            VImage picture = photoPicture(width, height, bands, width + orientation);
            picture.set("orientation", orientation);
            saveCameraJpeg(picture, path);
        };
    };
    const std::vector<QualityCase> cases = {
        {"photo.jpg", jpeg(1200, 800, 3, 1), 800, true, ".jpg"},
        {"turnedRight.jpg", jpeg(1200, 800, 3, 6), 800, true, ".jpg"},
        {"upsideDown.jpg", jpeg(1200, 800, 3, 3), 800, true, ".jpg"},
        {"grey.jpg", jpeg(900, 600, 1, 1), 800, true, ".jpg"},
        // Shrunk by 4.8: the decoder halves it, Lanczos3 does the rest.
        {"shrunkWhileDecoding.jpg", jpeg(2400, 1600, 3, 8), 500, true, ".jpg"},
        // The 2x thumbnail is the larger copy and the display copy is made from it.
        {"smallDisplay.jpg", jpeg(1200, 800, 3, 1), 300, false, ".jpg"},
        {"wide.jpg",
         [](const std::string& path) {
             photoPicture(1000, 700, 3, 7)
                 .icc_transform("p3", VImage::option()->set("input_profile", "srgb"))
                 .jpegsave(path.c_str(), VImage::option()->set("Q", 92));
         },
         800, true, ".jpg"},
        {"clear.png",
         [](const std::string& path) {
             withTransparentHalf(photoPicture(900, 600, 3, 11)).pngsave(path.c_str());
         },
         800, true, ".png"},
        {"deep.png",
         [](const std::string& path) {
             (photoPicture(900, 600, 3, 13).cast(VIPS_FORMAT_USHORT) * 257)
                 .cast(VIPS_FORMAT_USHORT)
                 .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16))
                 .pngsave(path.c_str());
         },
         800, true, ".jpg"},
        {"plain.bmp",
         [](const std::string& path) {
             photoPicture(900, 600, 3, 17)
                 .magicksave(path.c_str(), VImage::option()->set("format", "bmp"));
         },
         800, true, ".jpg"},
    };
    std::vector<PictureJob> jobs;
    for (const QualityCase& quality : cases) {
        quality.make(m_dir.str(quality.file));
        jobs.push_back(job(quality.file));
        jobs.back().displayLongEdge = quality.displayLongEdge;
    }
    const auto outcomes = process(jobs);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        ASSERT_TRUE(outcomes[i].ok) << outcomes[i].error;
        const Copies expected = earlierCopies(jobs[i].sourcePath, jobs[i], cases[i].displayLarger);
        const std::vector<std::pair<std::string, VImage>> pairs = {
            {outcomes[i].displayFile, expected.display},
            {outcomes[i].thumb2xFile, expected.thumb2x},
            {outcomes[i].thumbFile, expected.thumb},
        };
        for (const auto& [file, earlier] : pairs) {
            SCOPED_TRACE(file);
            ASSERT_EQ(std::filesystem::path(file).extension(), cases[i].extension);
            const VImage made = VImage::new_from_file(file.c_str());
            const VImage wanted = asWritten(earlier, cases[i].extension);
            ASSERT_EQ(std::make_pair(made.width(), made.height()),
                      std::make_pair(wanted.width(), wanted.height()));
            ASSERT_EQ(made.bands(), wanted.bands());
            const Difference gap = difference(made, wanted);
            if (file == outcomes[i].displayFile) {
                // The display copy is made as before, so it is the same to the byte.
                EXPECT_EQ(gap.largest, 0);
                EXPECT_EQ(gap.mean, 0);
            } else {
                // Thumbnails are shrunk with a cheaper kernel than Lanczos3, which a
                // thumbnail's size hides: within a level or two on average, and
                // structurally the same.
                EXPECT_LE(gap.mean, 2.0);
                EXPECT_GE(similarity(made, wanted), 0.99);
            }
        }
    }
}

} // namespace
} // namespace vistrel
