// A web-ready run around a stand-in decoder: what it stages, publishes and keeps for the
// next run. The real decoder has tests of its own.

#include "fake_picture_processor.h"
#include "make/picture_processor.h"
#include "project/gallery_options.h"
#include "run/project_opening.h"
#include "run_fixture.h"

#include <cstdio>
#include <optional>
#include <regex>
#include <tuple>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Runs a web-ready gallery through a FakeProcessor that records every job it is given into m_jobs.
// Tests can then check what the decoder was asked to make, not only what reached the site.
class WebReadyRunTest : public RunFixture {
protected:
    // Every test here starts web-ready. A test that needs a classic run turns this off itself.
    WebReadyRunTest() { m_settings.setWebReady(true); }

    // Each call builds a new GalleryRun over the same folders and destroys the previous one, so a
    // test can run again. The processor gets a pointer to m_jobs, so jobs from several runs pile
    // up there until a test clears it.
    GalleryRun& makeRun() {
        m_run = std::make_unique<GalleryRun>(m_settings, m_host, m_dir.str("app"));
        auto processor = std::make_unique<FakeProcessor>();
        processor->seen = &m_jobs;
        m_run->setPictureProcessor(std::move(processor));
        m_run->setMetadataReader(std::make_unique<PlainMetadataReader>());
        return *m_run;
    }

    // Holds the run after makeRun returns, because the returned reference points into it and tests
    // read leftOutFiles and pictureCount afterwards.
    std::unique_ptr<GalleryRun> m_run;
    std::vector<PictureJob> m_jobs;
};

// With originals published, each picture yields a display copy, two thumbnail sizes, a full-size
// copy, and its own page beside the album page.
TEST_F(WebReadyRunTest, CopiesThumbnailsAndModernPagesAreStagedTogether) {
    addPictures(3);
    m_settings.setPublishOriginals(true);
    ASSERT_EQ(makeRun().run(), RunOutcome::Finished);
    for (const char* file : {"web/test0001.jpg", "thumbs/test0001.webp", "thumbs2x/test0001.webp",
                             "test0001.jpg", "test0.htm", "test0001.jpg.htm"}) {
        EXPECT_TRUE(siteHas(file)) << file;
    }
    // The album's one page shows every picture: no pages of two.
    EXPECT_FALSE(siteHas("test1.htm"));
    // rfind at position 0 tests only for a prefix, so the album page must begin with the doctype.
    EXPECT_EQ(site("test0.htm").rfind("<!doctype html>", 0), 0U);
    EXPECT_NE(site("test0.htm").find("thumbs/test0003.webp"), std::string::npos);
    // Pictures are read from the user's folder, and fit the layout's height in rows as wide
    // as half the display copy.
    ASSERT_EQ(m_jobs.size(), 3U);
    EXPECT_EQ(m_jobs[0].sourcePath, m_dir.str("src/pic01.jpg"));
    EXPECT_EQ(m_jobs[0].displayLongEdge, 1600);
    EXPECT_EQ(m_jobs[0].thumbWidth, 800);
    EXPECT_EQ(m_jobs[0].thumbHeight, 379);
    // The options file must hold exactly what this run's request implies, so that a later
    // regeneration can restore it.
    EXPECT_EQ(readGalleryOptions(sitePath("test.options")), galleryOptionsOf(m_settings.request()));
    EXPECT_FALSE(siteHas(".vistrel-staging"));
}

TEST_F(WebReadyRunTest, EveryPictureHasItsOwnPageAndTheViewerTheAlbumsList) {
    addPictures(3);
    ASSERT_EQ(makeRun().run(), RunOutcome::Finished);
    for (const char* page : {"test0001.jpg.htm", "test0002.jpg.htm", "test0003.jpg.htm"}) {
        EXPECT_EQ(site(page).rfind("<!doctype html>", 0), 0U) << page;
    }
    // data-n counts from zero, so the second picture carries 1.
    EXPECT_NE(site("test0.htm").find("<a class=\"pic\" href=\"test0002.jpg.htm\" data-n=\"1\""),
              std::string::npos);
    EXPECT_NE(site("test0002.jpg.htm").find("<img src=\"web/test0002.jpg\""), std::string::npos);
    const std::string list = site("testalbum.js");
    for (const char* name : {"\"test0001.jpg\"", "\"test0002.jpg\"", "\"test0003.jpg\""}) {
        EXPECT_NE(list.find(std::string("\"name\":") + name), std::string::npos) << name;
    }

    // A picture gone from the folder takes its page with it.
    fs::remove(m_dir.path() / "src" / "pic03.jpg");
    // A fresh ScriptedHost for the second run; the site the first run left stays in place.
    m_host = ScriptedHost();
    ASSERT_EQ(makeRun().run(), RunOutcome::Finished);
    EXPECT_TRUE(siteHas("test0002.jpg.htm"));
    EXPECT_FALSE(siteHas("test0003.jpg.htm"));
    // The viewer's list drops the vanished picture as well as its page.
    EXPECT_EQ(site("testalbum.js").find("test0003"), std::string::npos);
}

TEST_F(WebReadyRunTest, WithoutOriginalsNothingFullSizeIsPublished) {
    addPictures(2);
    // A third source that holds text instead of a picture, beside the two real ones.
    writeFile(m_dir.path() / "src" / "pic03.jpg", "broken");
    m_settings.setPublishOriginals(false);
    GalleryRun& run = makeRun();
    ASSERT_EQ(run.run(), RunOutcome::Finished);
    EXPECT_FALSE(siteHas("test0001.jpg"));
    EXPECT_FALSE(siteHas("test0002.jpg"));
    // A picture the decoder cannot read is left out and said, never published.
    ASSERT_EQ(run.leftOutFiles().size(), 1U);
    EXPECT_EQ(run.leftOutFiles()[0].name, "pic03.jpg");
    // Only the two decodable pictures are counted.
    EXPECT_EQ(run.pictureCount(), 2);
    EXPECT_FALSE(siteHas("test0003.jpg"));
    EXPECT_FALSE(siteHas("test0003.jpg.htm"));
}

TEST_F(WebReadyRunTest, RegeneratingKeepsTheGallerysOptionsAndAClassicRunSwitchesBack) {
    addPictures(2);
    m_settings.setDisplaySize(800);
    ASSERT_EQ(makeRun().run(), RunOutcome::Finished);

    // Rebuilds settings the way a reopening would: startup defaults first, then the saved options
    // on top. Web-ready and the 800 display size must therefore come from the file, not from the
    // defaults.
    GenerationSettings reopened;
    reopened.applyStartupDefaults(m_dir.str("app"));
    applyGalleryOptions(readGalleryOptions(sitePath("test.options")), reopened);
    EXPECT_TRUE(reopened.webReady());
    EXPECT_EQ(reopened.displaySize(), 800);

    // A classic run over it leaves classic pages and says so for the next regeneration.
    m_settings.setWebReady(false);
    m_host = ScriptedHost();
    ASSERT_EQ(run(), RunOutcome::Finished);
    // Classic pages open with a bare html tag and are split across pages, so test1.htm exists.
    EXPECT_EQ(site("test1.htm").rfind("<html>", 0), 0U);
    EXPECT_FALSE(readGalleryOptions(sitePath("test.options")).webReady);
}

// A run over unchanged pictures with unchanged sizes makes no copy again; what changed is
// made anew, and only that.
TEST_F(WebReadyRunTest, UnchangedPicturesAreNotMadeAgain) {
    addPictures(3);
    // Each call clears the recorded jobs and the host, runs once, and returns the file names the
    // decoder was handed in that run alone.
    const auto again = [this] {
        m_jobs.clear();
        m_host = ScriptedHost();
        EXPECT_EQ(makeRun().run(), RunOutcome::Finished);
        std::vector<std::string> sources;
        for (const PictureJob& job : m_jobs) {
            sources.push_back(fs::path(job.sourcePath).filename().string());
        }
        return sources;
    };
    // The first run makes all three. The second makes none, and it leaves the album page unchanged
    // byte for byte.
    EXPECT_EQ(again().size(), 3U);
    const std::string page = site("test0.htm");
    EXPECT_TRUE(again().empty());
    EXPECT_EQ(site("test0.htm"), page);
    EXPECT_TRUE(siteHas("web/test0002.jpg"));

    // New content in one source remakes that picture only.
    writeFile(m_dir.path() / "src" / "pic02.jpg", "changed picture");
    EXPECT_EQ(again(), std::vector<std::string>{"pic02.jpg"});
    // Losing one published copy, here the third picture's 2x thumbnail, remakes that picture
    // alone.
    fs::remove(m_dir.path() / "site" / "thumbs2x" / "test0003.webp");
    EXPECT_EQ(again(), std::vector<std::string>{"pic03.jpg"});
    // Changing either the display size or the scale remakes every picture.
    m_settings.setDisplaySize(1200);
    EXPECT_EQ(again().size(), 3U);
    m_settings.setScale(0.5);
    EXPECT_EQ(again().size(), 3U);
}

// Pictures take their own oriented proportions inside the layout's box, the scale applied; in
// rows the box is as high and wider, so that a panorama keeps the row's height.
TEST_F(WebReadyRunTest, PicturesKeepTheirProportionsInsideTheBox) {
    // Landscape, portrait, square, a panorama, a tiny picture and 4:3. Each file holds just its
    // width and height as text.
    const std::pair<int, int> shapes[] = {{3000, 2000}, {2000, 3000}, {1000, 1000},
                                          {4000, 500},  {16, 16},     {4000, 3000}};
    int number = 0;
    // Read once, before the loop: no case below changes the display size.
    const int displaySize = m_settings.displaySize();
    for (const auto& [width, height] : shapes) {
        char name[16];
        std::snprintf(name, sizeof name, "p%d.jpg", ++number);
        writeFile(m_dir.path() / "src" / name,
                  std::to_string(width) + " " + std::to_string(height));
    }
    for (const auto& [layout, scale, grid] :
         {std::tuple{PageLayout::Two, 1.0, PictureGrid::Boxes},
          std::tuple{PageLayout::Six, 0.5, PictureGrid::Boxes},
          std::tuple{PageLayout::Twelve, 1.5, PictureGrid::Boxes},
          std::tuple{PageLayout::Two, 1.0, PictureGrid::Rows},
          std::tuple{PageLayout::Twelve, 1.0, PictureGrid::Rows}}) {
        m_settings.setPicturesPerPage(layout);
        m_settings.setScale(scale);
        m_settings.setPictureGrid(grid);
        // Each layout, scale and grid combination gets its own fresh host and run over the same
        // sources.
        m_host = ScriptedHost();
        ASSERT_EQ(makeRun().run(), RunOutcome::Finished);
        // In rows, the box must keep scaledPictureBox's height but be wider than it.
        const PictureBox box = thumbnailBox(layout, scale, grid, displaySize);
        if (grid == PictureGrid::Rows) {
            EXPECT_EQ(box.height, scaledPictureBox(layout, scale)->height);
            EXPECT_GT(box.width, scaledPictureBox(layout, scale)->width);
        }
        const std::string pages = site("test0.htm");
        // Captures the width and height attributes of each thumbnail img tag, in page order.
        const std::regex image(R"re(<img src="thumbs/[^"]*"[^>]* width="(\d+)" height="(\d+)")re");
        std::size_t index = 0;
        for (auto match = std::sregex_iterator(pages.begin(), pages.end(), image);
             match != std::sregex_iterator(); ++match, ++index) {
            // Stops before shapes would be indexed past its end if the page shows more thumbnails
            // than pictures.
            ASSERT_LT(index, std::size(shapes));
            const int shownWidth = std::stoi((*match)[1]);
            const int shownHeight = std::stoi((*match)[2]);
            // Thumbnails appear in name order, p1 to p6, so the match index picks the matching
            // shape.
            const auto [width, height] = shapes[index];
            EXPECT_LE(shownWidth, box.width);
            EXPECT_LE(shownHeight, box.height);
            // At least one side reaches the box, so every picture is as large as the box allows.
            EXPECT_TRUE(shownWidth == box.width || shownHeight == box.height);
            // Proportions within a pixel of rounding.
            EXPECT_NEAR(static_cast<double>(shownWidth) * height / width, shownHeight, 1.0)
                << width << "x" << height << " shown " << shownWidth << "x" << shownHeight;
        }
        // Every picture must have shown up.
        EXPECT_EQ(index, std::size(shapes));
    }
}

TEST(GalleryOptions, ReadsWhatItWritesAndRefusesBadValues) {
    TempDir dir;
    for (const GalleryOptions& options :
         {GalleryOptions{true, 1024, false, false, CaptionSource::Metadata, PictureOrder::DateTaken,
                         PageLayout::Twelve, 0.375},
          GalleryOptions{false, 1600, true, true, CaptionSource::FileName, PictureOrder::Natural,
                         std::nullopt, std::nullopt},
          GalleryOptions{true, 1600, false, false, CaptionSource::FileName, PictureOrder::Name,
                         PageLayout::Six, 1.0, true, false, "/home/me/themes/quiet",
                         PictureGrid::Boxes, true, "https://example.org/photos/"}}) {
        // The appended unknown key checks that reading passes over keys it does not know.
        writeFile(dir.path() / "g.options", formatGalleryOptions(options) + "future-key=1\n");
        EXPECT_EQ(readGalleryOptions(dir.str("g.options")), options);
    }
    // A missing file reads as the default options instead of throwing.
    EXPECT_EQ(readGalleryOptions(dir.str("missing.options")), GalleryOptions{});
    // The options path is the project file's path with its extension replaced.
    EXPECT_EQ(galleryOptionsPath("/site/test.pdx"), "/site/test.options");
    for (const char* bad :
         {"web-ready=maybe\n", "display-size=0\n", "display-size=12px\n", "captions=exif\n",
          "order=\n", "per-page=4\n", "scale=big\n", "scale=0\n", "scale=-1\n", "details=maybe\n",
          "base-url=ftp://example.org/\n", "base-url=photos\n", "grid=masonry\n", "theme=\n"}) {
        writeFile(dir.path() / "bad.options", bad);
        // Every malformed or out-of-range value throws RunError instead of falling back to a
        // default.
        EXPECT_THROW(readGalleryOptions(dir.str("bad.options")), RunError) << bad;
    }
}

} // namespace
} // namespace vistrel
