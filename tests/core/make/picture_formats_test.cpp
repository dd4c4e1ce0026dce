// The formats and widths of the libvips picture maker's copies: every display format over
// an opaque photo, a picture with transparency and an animation, read back from the files.

#include "picture_processor_fixture.h"

#include <fstream>
#include <map>

namespace vistrel {
namespace {

using namespace test;
using vips::VImage;

// The kind of a file by its first bytes, as a browser tells it.
std::string kindOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(16, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.starts_with("\xFF\xD8\xFF")) {
        return "jpeg";
    }
    if (head.starts_with("\x89PNG")) {
        return "png";
    }
    if (head.starts_with("GIF8")) {
        return "gif";
    }
    if (head.starts_with("RIFF") && head.substr(8, 4) == "WEBP") {
        return "webp";
    }
    if (head.substr(4, 8) == "ftypavif") {
        return "avif";
    }
    return "unknown";
}

// 2400 x 1600 of noise, which no encoder makes small, with a bright corner.
void savePhoto(const std::string& path) {
    const auto band = [] {
        return VImage::gaussnoise(2400, 1600, VImage::option()->set("sigma", 40.0));
    };
    VImage photo = band().bandjoin(band()).bandjoin(band()).cast(VIPS_FORMAT_UCHAR).copy_memory();
    photo.draw_rect({255, 255, 255}, 0, 0, 600, 400, VImage::option()->set("fill", true));
    photo.jpegsave(path.c_str());
}

// 2000 x 1000 red, its left half see-through.
void saveSeeThrough(const std::string& path) {
    VImage picture = VImage::black(2000, 1000, VImage::option()->set("bands", 4)).copy_memory();
    picture.draw_rect({255, 0, 0, 255}, 0, 0, 2000, 1000, VImage::option()->set("fill", true));
    picture.draw_rect({255, 0, 0, 0}, 0, 0, 1000, 1000, VImage::option()->set("fill", true));
    picture.pngsave(path.c_str());
}

// Three frames of 1000 x 500, a white square moving across black.
void saveAnimation(const std::string& path) {
    constexpr int kFrames = 3;
    VImage strip =
        VImage::black(1000, 500 * kFrames, VImage::option()->set("bands", 3)).copy_memory();
    for (int frame = 0; frame < kFrames; ++frame) {
        strip.draw_rect({255, 255, 255}, frame * 300, frame * 500 + 100, 200, 200,
                        VImage::option()->set("fill", true));
    }
    strip.set("page-height", 500);
    strip.set("delay", std::vector<int>(kFrames, 100));
    strip.gifsave(path.c_str());
}

struct Source {
    const char* file;
    void (*save)(const std::string&);
    int width;
    int height;
    bool alpha;
    int frames;
};

const Source kSources[] = {
    {"photo.jpg", savePhoto, 2400, 1600, false, 1},
    {"seethrough.png", saveSeeThrough, 2000, 1000, true, 1},
    {"moving.gif", saveAnimation, 1000, 500, false, 3},
};

struct FormatCase {
    WebFormat format;
    // The display copies' kind for each source above, in order.
    const char* displayKinds[3];
};

const FormatCase kFormats[] = {
    {WebFormat::Jpeg, {"jpeg", "png", "gif"}},
    {WebFormat::Webp, {"webp", "webp", "webp"}},
    // libvips writes no animated AVIF: the animation stays the GIF it came as.
    {WebFormat::Avif, {"avif", "avif", "gif"}},
};

const std::map<std::string, std::string> kExtensions = {
    {"jpeg", ".jpg"}, {"png", ".png"}, {"gif", ".gif"}, {"webp", ".webp"}, {"avif", ".avif"}};

// The copy as written: its size, its frames, and whether some of it is see-through.
void expectCopy(const std::string& file, const std::string& kind, int width, int height,
                const Source& source) {
    SCOPED_TRACE(file);
    EXPECT_EQ(kindOfFile(file), kind);
    const VImage copy = VImage::new_from_file(file.c_str(), VImage::option()->set("n", -1));
    EXPECT_EQ(copy.width(), width);
    EXPECT_EQ(vips_image_get_page_height(copy.get_image()), height);
    const int frames = copy.get_typeof("n-pages") != 0 ? copy.get_int("n-pages") : 1;
    EXPECT_EQ(frames, source.frames);
    if (source.alpha) {
        ASSERT_TRUE(copy.has_alpha());
        // The left half stays see-through, the right half opaque.
        const VImage alpha = copy.extract_band(copy.bands() - 1);
        EXPECT_LT(alpha.crop(0, 0, width / 4, height).max(), 8);
        EXPECT_GT(alpha.crop(width * 3 / 4, 0, width / 4, height).min(), 247);
    }
}

TEST_F(PictureProcessorTest, EveryFormatKeepsTransparencyAnimationAndTheNarrowerWidths) {
    for (const Source& source : kSources) {
        source.save(m_dir.str(source.file));
    }
    for (const FormatCase& format : kFormats) {
        std::vector<PictureJob> jobs;
        for (const Source& source : kSources) {
            PictureJob picture = job(source.file);
            const std::string tag = std::to_string(static_cast<int>(format.format));
            picture.displayStem += tag;
            picture.thumbStem += tag;
            picture.thumb2xStem += tag;
            picture.displayFormat = format.format;
            picture.thumbFormat = WebFormat::Webp;
            picture.displayWidths = {1600, 800};
            jobs.push_back(picture);
        }
        const auto outcomes = process(jobs);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const Source& source = kSources[i];
            const PictureOutcome& outcome = outcomes[i];
            SCOPED_TRACE(std::string(source.file) + " as " + format.displayKinds[0]);
            ASSERT_TRUE(outcome.ok) << outcome.error;
            const std::string kind = format.displayKinds[i];
            const std::string extension = kExtensions.at(kind);
            // The display copy keeps its name; each narrower width below it gets one of its
            // own, none as wide as the display copy.
            const int displayWidth = std::min(source.width, 1600);
            EXPECT_EQ(outcome.displayFile, jobs[i].displayStem + extension);
            EXPECT_EQ(outcome.displayWidth, displayWidth);
            EXPECT_NEAR(outcome.displayHeight, source.height * displayWidth / source.width, 1);
            expectCopy(outcome.displayFile, kind, outcome.displayWidth, outcome.displayHeight,
                       source);
            ASSERT_EQ(outcome.narrowerDisplays.size(), 1U);
            const SizedCopy& narrower = outcome.narrowerDisplays[0];
            EXPECT_EQ(narrower.file, jobs[i].displayStem + "-800" + extension);
            EXPECT_EQ(narrower.width, 800);
            EXPECT_NEAR(narrower.height, source.height * 800 / source.width, 1);
            expectCopy(narrower.file, kind, narrower.width, narrower.height, source);
            // Thumbnails are WebP whatever the display copies are.
            EXPECT_EQ(outcome.thumbFile, jobs[i].thumbStem + ".webp");
            expectCopy(outcome.thumbFile, "webp", outcome.thumbWidth, outcome.thumbHeight, source);
            expectCopy(outcome.thumb2xFile, "webp", outcome.thumb2xWidth, outcome.thumb2xHeight,
                       source);
        }
    }
}

TEST_F(PictureProcessorTest, NarrowerWidthsStopBelowTheDisplayCopy) {
    struct Case {
        int width;
        int height;
        int displaySize;
        std::vector<int> narrower;
    };
    const Case cases[] = {
        {3000, 2000, 2560, {800, 1600}}, // both below a wide display copy
        {3000, 2000, 1600, {800}},       // 1600 is the display copy itself
        {2000, 3000, 1600, {800}},       // a portrait display copy is 1067 wide
        {1200, 2400, 1600, {}},          // 800 wide: as wide as the narrowest
        {700, 500, 1600, {}},            // never larger than the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.displaySize));
        const std::string name = "p" + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 "at" + std::to_string(c.displaySize) + ".jpg";
        VImage::black(c.width, c.height, VImage::option()->set("bands", 3))
            .jpegsave(m_dir.str(name).c_str());
        PictureJob picture = job(name);
        picture.displayLongEdge = c.displaySize;
        picture.displayWidths = {800, 1600};
        const PictureOutcome outcome = process({picture})[0];
        ASSERT_TRUE(outcome.ok) << outcome.error;
        std::vector<int> widths;
        for (const SizedCopy& copy : outcome.narrowerDisplays) {
            widths.push_back(copy.width);
            EXPECT_EQ(copy.file, picture.displayStem + "-" + std::to_string(copy.width) + ".jpg");
            EXPECT_EQ(VImage::new_from_file(copy.file.c_str()).width(), copy.width);
        }
        EXPECT_EQ(widths, c.narrower);
    }
}

} // namespace
} // namespace vistrel
