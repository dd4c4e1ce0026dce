/*
 * Exercises the libvips picture processor end to end. Each test draws pictures with quarterPicture
 * or libvips, saves them into the fixture's folder m_dir and turns them into jobs with job(). It
 * then runs the jobs through a processor and reopens the written copies to check them. The checks
 * cover upright orientation, fitted sizes of the display copy and both thumbnails, surviving
 * metadata, conversion to sRGB, the file kind of each copy, animations, pixelSize, and how a bad
 * source or an unwritable destination is reported.
 */
#include "common/run_error.h"
#include "picture_processor_fixture.h"

#include <cerrno>
#include <functional>
#include <thread>

namespace vistrel {
namespace {

using namespace test;
using vips::VImage;

// The brightest quarter of a picture: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
int brightQuarter(const VImage& image) {
    // Samples a window a quarter of each side, centred inside each quarter, so it stays clear of
    // the borders between quarters. std::max keeps the window at least one pixel for tiny
    // pictures. For 400 x 300, quarter 3 reads the 100 x 75 window starting at (250, 187).
    const int width = std::max(1, image.width() / 4);
    const int height = std::max(1, image.height() / 4);
    int brightest = 0;
    double best = -1;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int left = (quarter % 2) * image.width() / 2 + width / 2;
        const int top = (quarter / 2) * image.height() / 2 + height / 2;
        const double level = image.crop(left, top, width, height).avg();
        // Strict comparison, so on a tie the lower-numbered quarter is kept.
        if (level > best) {
            best = level;
            brightest = quarter;
        }
    }
    return brightest;
}

// Checks a copy's size against the original fitted into the box: at most 1 pixel off the
// exact proportions, inside the box, never enlarged and never empty.
void expectFitted(int width, int height, int originalWidth, int originalHeight, int boxWidth,
                  int boxHeight) {
    // The scale is the tighter of the two box ratios, capped at 1 so that no copy is expected to
    // grow. For 3000 x 2000 in a 1600 box it is 1600 / 3000 = 0.533, which expects 1600 x 1067
    // within a pixel of rounding.
    const double scale = std::min({1.0, static_cast<double>(boxWidth) / originalWidth,
                                   static_cast<double>(boxHeight) / originalHeight});
    // The floor of one pixel covers a short side that would scale below one pixel.
    EXPECT_NEAR(width, std::max(1.0, originalWidth * scale), 1.0);
    EXPECT_NEAR(height, std::max(1.0, originalHeight * scale), 1.0);
    EXPECT_GE(width, 1);
    EXPECT_GE(height, 1);
    EXPECT_LE(width, std::min(boxWidth, originalWidth));
    EXPECT_LE(height, std::min(boxHeight, originalHeight));
}

struct Shape {
    const char* name;
    int width;
    int height;
    // EXIF orientation written into the saved JPEG; values 5 to 8 swap width and height once the
    // picture is upright.
    int orientation;
    // Where the stored top-left quarter shows once upright.
    int brightQuarter;
};

TEST_F(PictureProcessorTest, CopiesAreUprightAndFitted) {
    // The expected quarters follow from undoing each orientation. 3 turns the picture half round,
    // so the stored top left ends bottom right (3). 6 and 8 turn it a quarter, ending top right
    // (1) and bottom left (2).
    const std::vector<Shape> shapes = {
        {"landscape", 3000, 2000, 1, 0},   {"portrait", 2000, 3000, 1, 0},
        {"square", 1800, 1800, 1, 0},      {"panorama", 4000, 500, 1, 0},
        {"sliver", 3000, 4, 1, 0},         {"tiny", 16, 16, 1, 0},
        {"between", 400, 300, 1, 0},       {"upsideDown", 3000, 2000, 3, 3},
        {"turnedRight", 3000, 2000, 6, 1}, {"turnedLeft", 3000, 2000, 8, 2},
    };
    std::vector<PictureJob> jobs;
    for (const Shape& shape : shapes) {
        VImage picture = quarterPicture(shape.width, shape.height);
        picture.set("orientation", shape.orientation);
        picture.jpegsave(m_dir.str(std::string(shape.name) + ".jpg").c_str());
        jobs.push_back(job(std::string(shape.name) + ".jpg"));
    }
    std::vector<std::pair<int, int>> reports;
    std::set<std::thread::id> reportThreads;
    // The callback records each (done, total) report and the thread it ran on.
    const auto outcomes = makeVipsPictureProcessor(3)->process(jobs, [&](int done, int total) {
        reports.emplace_back(done, total);
        reportThreads.insert(std::this_thread::get_id());
    });

    ASSERT_EQ(outcomes.size(), shapes.size());
    // Expects one report per job, counting up from 1 to the ten shapes, all made on the calling
    // thread although the processor is built with 3.
    ASSERT_EQ(reports.size(), shapes.size());
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i], std::make_pair(static_cast<int>(i) + 1, 10));
    }
    EXPECT_EQ(reportThreads, std::set{std::this_thread::get_id()});
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& shape = shapes[i];
        const PictureOutcome& outcome = outcomes[i];
        SCOPED_TRACE(shape.name);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        // Orientations 5 to 8 turn the picture a quarter, so the upright size swaps: turnedRight,
        // stored as 3000 x 2000, must report 2000 x 3000.
        const bool turned = shape.orientation >= 5;
        const int width = turned ? shape.height : shape.width;
        const int height = turned ? shape.width : shape.height;
        EXPECT_EQ(outcome.width, width);
        EXPECT_EQ(outcome.height, height);
        // Each copy is checked against its own box: a 1600 square for the display copy, twice the
        // thumbnail box for the @2x copy, and the thumbnail box itself for the small one.
        expectFitted(outcome.displayWidth, outcome.displayHeight, width, height, 1600, 1600);
        expectFitted(outcome.thumb2xWidth, outcome.thumb2xHeight, width, height, 2 * kBoxWidth,
                     2 * kBoxHeight);
        expectFitted(outcome.thumbWidth, outcome.thumbHeight, width, height, kBoxWidth, kBoxHeight);
        EXPECT_EQ(outcome.displayFile, jobs[i].displayStem + ".jpg");
        EXPECT_EQ(outcome.thumbFile, jobs[i].thumbStem + ".jpg");
        EXPECT_EQ(outcome.thumb2xFile, jobs[i].thumbStem + "@2x.jpg");

        const VImage display = VImage::new_from_file(outcome.displayFile.c_str());
        const VImage thumb = VImage::new_from_file(outcome.thumbFile.c_str());
        const VImage thumb2x = VImage::new_from_file(outcome.thumb2xFile.c_str());
        // The reported sizes must match the files actually written.
        EXPECT_EQ(std::make_pair(display.width(), display.height()),
                  std::make_pair(outcome.displayWidth, outcome.displayHeight));
        EXPECT_EQ(std::make_pair(thumb.width(), thumb.height()),
                  std::make_pair(outcome.thumbWidth, outcome.thumbHeight));
        EXPECT_EQ(std::make_pair(thumb2x.width(), thumb2x.height()),
                  std::make_pair(outcome.thumb2xWidth, outcome.thumb2xHeight));
        // The sliver's display copy is about 2 rows high (4 x 0.533), too thin to tell its
        // quarters apart, so the orientation check skips it.
        if (display.height() >= 4) {
            EXPECT_EQ(brightQuarter(display), shape.brightQuarter);
        }
    }
}

struct MetadataCase {
    const char* name;
    bool withCopyright;
};

class PictureMetadataTest : public PictureProcessorTest,
                            public testing::WithParamInterface<MetadataCase> {};

TEST_P(PictureMetadataTest, CopiesKeepOnlyCopyrightAndArtist) {
    VImage picture = quarterPicture(600, 400);
    picture.set("exif-ifd0-Make", "Camera Maker");
    picture.set("exif-ifd2-DateTimeOriginal", "2020:01:02 03:04:05");
    picture.set("exif-ifd3-GPSLatitudeRef", "N");
    picture.set("exif-ifd3-GPSLatitude", "12/1 34/1 56/1");
    if (GetParam().withCopyright) {
        picture.set("exif-ifd0-Copyright", "Jane Doe (c) 2020");
        picture.set("exif-ifd0-Artist", "Jane Doe");
    }
    const char xmp[] = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF/></x:xmpmeta>";
    // sizeof counts the terminating NUL, so the blob is stored with it.
    vips_image_set_blob_copy(picture.get_image(), "xmp-data", xmp, sizeof xmp);
    picture.jpegsave(m_dir.str("tagged.jpg").c_str());
    // Confirms the GPS field survived the source's own save; otherwise its absence from the copies
    // would prove nothing.
    ASSERT_TRUE(fieldsOf(VImage::new_from_file(m_dir.str("tagged.jpg").c_str()), "exif-ifd3-")
                    .count("exif-ifd3-GPSLatitude"));

    const auto outcomes = process({job("tagged.jpg")});
    ASSERT_TRUE(outcomes[0].ok) << outcomes[0].error;
    // What libvips writes into any EXIF block it saves; none of it says anything about the
    // picture's origin.
    const std::set<std::string> allowed = {"exif-ifd0-Copyright",
                                           "exif-ifd0-Artist",
                                           "exif-ifd0-Orientation",
                                           "exif-ifd0-XResolution",
                                           "exif-ifd0-YResolution",
                                           "exif-ifd0-ResolutionUnit",
                                           "exif-ifd0-YCbCrPositioning",
                                           "exif-ifd2-ExifVersion",
                                           "exif-ifd2-FlashpixVersion",
                                           "exif-ifd2-ColorSpace",
                                           "exif-ifd2-ComponentsConfiguration",
                                           "exif-ifd2-PixelXDimension",
                                           "exif-ifd2-PixelYDimension"};
    for (const std::string& file :
         {outcomes[0].displayFile, outcomes[0].thumbFile, outcomes[0].thumb2xFile}) {
        SCOPED_TRACE(file);
        const VImage copy = VImage::new_from_file(file.c_str());
        for (const std::string& field : fieldsOf(copy, "exif-ifd")) {
            EXPECT_TRUE(allowed.count(field)) << field;
        }
        EXPECT_TRUE(fieldsOf(copy, "xmp-").empty());
        EXPECT_TRUE(fieldsOf(copy, "iptc-").empty());
        if (GetParam().withCopyright) {
            // The copy holds the original text followed by " (" and whatever the processor
            // appends, so only the start is compared.
            EXPECT_TRUE(std::string(copy.get_string("exif-ifd0-Copyright"))
                            .starts_with("Jane Doe (c) 2020 ("));
            EXPECT_TRUE(std::string(copy.get_string("exif-ifd0-Artist")).starts_with("Jane Doe ("));
        } else {
            EXPECT_TRUE(fieldsOf(copy, "exif-").empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureMetadataTest,
                         testing::Values(MetadataCase{"copyright", true},
                                         MetadataCase{"none", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureProcessorTest, EmbeddedProfileIsTurnedIntoSrgb) {
    const VImage red =
        (VImage::black(64, 64, VImage::option()->set("bands", 3)) + std::vector<double>{255, 0, 0})
            .cast(VIPS_FORMAT_UCHAR)
            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    // The same red in a wider colour space, with that space's profile inside the file.
    const VImage wide = red.icc_transform("p3", VImage::option()->set("input_profile", "srgb"));
    // The red channel must drop below 240 in the wider space, so copying the stored numbers
    // without converting them would fail the checks below.
    ASSERT_LT(wide.getpoint(8, 8)[0], 240);
    // Quality 95 keeps JPEG loss well inside the tolerance of 8 levels used below.
    wide.jpegsave(m_dir.str("wide.jpg").c_str(), VImage::option()->set("Q", 95));

    const auto outcomes = process({job("wide.jpg")});
    ASSERT_TRUE(outcomes[0].ok) << outcomes[0].error;
    const VImage display = VImage::new_from_file(outcomes[0].displayFile.c_str());
    // The centre pixel must come back within 8 levels of pure red.
    const std::vector<double> pixel = display.getpoint(32, 32);
    EXPECT_NEAR(pixel[0], 255, 8);
    EXPECT_NEAR(pixel[1], 0, 8);
    EXPECT_NEAR(pixel[2], 0, 8);
    // Without a profile a browser takes sRGB.
    EXPECT_TRUE(fieldsOf(display, "icc-").empty());
}

struct KindCase {
    const char* file;
    std::function<void(const std::string&)> make;
    const char* extension;
    int bands;
};

// The alpha band starts at 0, fully transparent, and its top rows are filled with 255. The fill
// covers the whole height for an opaque picture and the top half only for a transparent one.
VImage withAlpha(const VImage& picture, bool transparent) {
    VImage alpha = VImage::black(picture.width(), picture.height()).copy_memory();
    alpha.draw_rect({255}, 0, 0, picture.width(), picture.height() / (transparent ? 2 : 1),
                    VImage::option()->set("fill", true));
    return picture.bandjoin(alpha.cast(VIPS_FORMAT_UCHAR));
}

// Only real transparency keeps PNG with four bands. An opaque PNG, a BMP and a JPEG whose name has
// brackets and no extension all become three-band JPEG copies.
TEST_F(PictureProcessorTest, KindsOfPictureKeepTheirNature) {
    const std::vector<KindCase> cases = {
        {"clear.png",
         [](const std::string& path) {
             withAlpha(quarterPicture(300, 200), true).pngsave(path.c_str());
         },
         ".png", 4},
        {"opaque.png",
         [](const std::string& path) {
             withAlpha(quarterPicture(300, 200), false).pngsave(path.c_str());
         },
         ".jpg", 3},
        {"plain.bmp",
         [](const std::string& path) {
             quarterPicture(300, 200).magicksave(path.c_str(),
                                                 VImage::option()->set("format", "bmp"));
         },
         ".jpg", 3},
        {"named[1]",
         [](const std::string& path) { quarterPicture(300, 200).jpegsave(path.c_str()); }, ".jpg",
         3},
    };
    std::vector<PictureJob> jobs;
    for (const KindCase& kind : cases) {
        kind.make(m_dir.str(kind.file));
        jobs.push_back(job(kind.file));
    }
    const auto outcomes = process(jobs);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        ASSERT_TRUE(outcomes[i].ok) << outcomes[i].error;
        EXPECT_EQ(outcomes[i].displayFile, jobs[i].displayStem + cases[i].extension);
        EXPECT_EQ(outcomes[i].thumb2xFile, jobs[i].thumbStem + "@2x" + cases[i].extension);
        EXPECT_EQ(VImage::new_from_file(outcomes[i].displayFile.c_str()).bands(), cases[i].bands);
        // 300 x 200 fits inside the display box, so the display copy keeps the source size.
        EXPECT_EQ(std::make_pair(outcomes[i].displayWidth, outcomes[i].displayHeight),
                  std::make_pair(300, 200));
    }
}

// Five frames of 200 x 100, a red square moving across black.
VImage animationStrip() {
    // The frames are stacked top to bottom in one tall image. page-height tells libvips where each
    // frame ends, and delay gives every frame 100 ms. The square moves 30 pixels right per frame
    // and sits 20 rows down inside its own frame.
    constexpr int kFrames = 5;
    VImage strip =
        VImage::black(200, 100 * kFrames, VImage::option()->set("bands", 3)).copy_memory();
    for (int frame = 0; frame < kFrames; ++frame) {
        strip.draw_rect({255, 0, 0}, frame * 30, frame * 100 + 20, 40, 40,
                        VImage::option()->set("fill", true));
    }
    strip.set("page-height", 100);
    strip.set("delay", std::vector<int>(kFrames, 100));
    return strip;
}

struct AnimationCase {
    const char* file;
    std::function<void(const VImage&, const std::string&)> save;
    const char* extension;
};

TEST_F(PictureProcessorTest, AnimationsStayAnimated) {
    const std::vector<AnimationCase> cases = {
        {"moving.gif",
         [](const VImage& strip, const std::string& path) { strip.gifsave(path.c_str()); }, ".gif"},
        {"moving.webp",
         [](const VImage& strip, const std::string& path) { strip.webpsave(path.c_str()); },
         ".webp"},
    };
    for (const AnimationCase& animation : cases) {
        SCOPED_TRACE(animation.file);
        animation.save(animationStrip(), m_dir.str(animation.file));
        PictureJob moving = job(animation.file);
        // In a 50 x 40 box the 200 x 100 frame fits as 50 x 25, limited by its width; the 100 x 80
        // @2x box gives 100 x 50.
        moving.thumbWidth = 50;
        moving.thumbHeight = 40;
        const auto processor = makeVipsPictureProcessor(3);
        const auto outcomes = processor->process({moving}, nullptr);
        ASSERT_TRUE(outcomes[0].ok) << outcomes[0].error;
        const PictureOutcome& outcome = outcomes[0];
        EXPECT_EQ(std::make_pair(outcome.width, outcome.height), std::make_pair(200, 100));
        const std::string extension = animation.extension;
        const std::vector<std::tuple<std::string, int, int>> copies = {
            {outcome.displayFile, outcome.displayWidth, outcome.displayHeight},
            {outcome.thumb2xFile, outcome.thumb2xWidth, outcome.thumb2xHeight},
            {outcome.thumbFile, outcome.thumbWidth, outcome.thumbHeight}};
        EXPECT_EQ(copies, (std::vector<std::tuple<std::string, int, int>>{
                              {moving.displayStem + extension, 200, 100},
                              {moving.thumbStem + "@2x" + extension, 100, 50},
                              {moving.thumbStem + extension, 50, 25}}));
        for (const auto& [file, width, height] : copies) {
            SCOPED_TRACE(file);
            // n = -1 loads every frame, so n-pages and the page height can be checked.
            const VImage copy = VImage::new_from_file(file.c_str(), VImage::option()->set("n", -1));
            EXPECT_EQ(copy.get_int("n-pages"), 5);
            EXPECT_EQ(copy.width(), width);
            EXPECT_EQ(vips_image_get_page_height(copy.get_image()), height);
            // pixelSize reports one frame's size, the width and the page height, not the size of
            // the whole strip.
            EXPECT_EQ(processor->pixelSize(file), std::make_pair(width, height));
        }
    }
}

// Only readable pictures at a plain path get a size. Text under a picture name, a missing file and
// a link to a good picture all give nullopt.
TEST_F(PictureProcessorTest, PixelSizeReadsMadeCopiesAndNothingElse) {
    quarterPicture(300, 200).jpegsave(m_dir.str("plain.jpg").c_str());
    withAlpha(quarterPicture(120, 90), true).pngsave(m_dir.str("clear.png").c_str());
    test::writeFile(m_dir.path() / "notes.jpg", "no picture");
    std::filesystem::create_symlink(m_dir.path() / "plain.jpg", m_dir.path() / "link.jpg");
    const auto processor = makeVipsPictureProcessor(1);
    const std::vector<std::pair<std::string, std::optional<std::pair<int, int>>>> cases = {
        {"plain.jpg", std::make_pair(300, 200)},
        {"clear.png", std::make_pair(120, 90)},
        {"notes.jpg", std::nullopt},
        {"gone.jpg", std::nullopt},
        // A copy is never reached through a link.
        {"link.jpg", std::nullopt},
    };
    for (const auto& [file, size] : cases) {
        EXPECT_EQ(processor->pixelSize(m_dir.str(file)), size) << file;
    }
}

TEST_F(PictureProcessorTest, UndecodablePictureFailsAlone) {
    quarterPicture(300, 200).jpegsave(m_dir.str("good.jpg").c_str());
    test::writeFile(m_dir.path() / "broken.jpg", "not a picture at all");
    // The broken job comes first, so the good one after it shows that one failure neither stops
    // the batch nor shifts the order of outcomes.
    const auto outcomes = process({job("broken.jpg"), job("good.jpg")});
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_FALSE(outcomes[0].error.empty());
    EXPECT_TRUE(outcomes[1].ok) << outcomes[1].error;
    // The failed picture leaves no partial copy in the web folder, only the good picture's display
    // copy.
    EXPECT_EQ(test::fileNames(m_dir.path() / "web"), std::vector<std::string>{"good.jpg"});
}

TEST_F(PictureProcessorTest, MissingOutputFolderNamesTheFile) {
    quarterPicture(300, 200).jpegsave(m_dir.str("good.jpg").c_str());
    PictureJob lost = job("good.jpg");
    // The display stem points into a folder that does not exist, so writing the display copy
    // fails.
    lost.displayStem = m_dir.str("gone/good");
    try {
        // Unlike a bad source, a failed write is thrown as RunError rather than reported in an
        // outcome.
        process({lost});
        FAIL() << "no error";
    } catch (const RunError& error) {
        // The error names the exact file, the display stem with its extension, and carries errno
        // ENOENT.
        EXPECT_EQ(error.file(), lost.displayStem + ".jpg");
        EXPECT_EQ(error.errorNumber(), ENOENT);
        EXPECT_NE(std::string(error.what()).find(lost.displayStem + ".jpg"), std::string::npos);
    }
}

} // namespace
} // namespace vistrel
