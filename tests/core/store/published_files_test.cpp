// What a gallery holds after each run: every link of its pages leads to a file, the files it
// no longer publishes are gone, and nothing of the user's is written over or removed.

#include "common/gallery_files.h"
#include "common/run_error.h"
#include "fake_picture_processor.h"
#include "make/web_copy_cache.h"
#include "project/gallery_options.h"
#include "run_fixture.h"
#include "store/published_manifest.h"

#include <chrono>
#include <optional>
#include <regex>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;

class PublishedFilesTest : public RunFixture {
protected:
    RunOutcome runWith(GenerationSettings& settings) {
        GalleryRun run(settings, m_host, m_dir.str("app"));
        auto processor = std::make_unique<FakeProcessor>();
        processor->seen = &m_jobs;
        run.setPictureProcessor(std::move(processor));
        run.setMetadataReader(std::make_unique<PlainMetadataReader>());
        m_host = ScriptedHost();
        const RunOutcome outcome = run.run();
        m_leftOut = run.leftOutFiles();
        return outcome;
    }
    RunOutcome generate() { return runWith(m_settings); }

    // A modify run of the site's project, as `regenerate` makes it.
    RunOutcome regenerate(PageLayout layout, bool webReady, bool originals) {
        GenerationSettings settings;
        settings.applyStartupDefaults(m_dir.str("app"));
        settings.setModifyExisting(Choice::On);
        settings.setDestinationFolder(m_dir.str("site"));
        settings.setSelectedProject("test.pdx");
        settings.setPicturesPerPage(layout);
        settings.setWebReady(webReady);
        settings.setPublishOriginals(originals);
        return runWith(settings);
    }

    std::vector<std::string> brokenLinks() const {
        return brokenGalleryLinks(m_dir.path() / "site");
    }

    std::vector<PictureJob> m_jobs;
    LeftOutFiles m_leftOut;
};

struct GalleryMode {
    const char* name;
    bool webReady;
    bool originals;
};

constexpr GalleryMode kModes[] = {{"classic", false, false},
                                  {"web-ready", true, false},
                                  {"web-ready with originals", true, true}};
constexpr PageLayout kLayouts[] = {PageLayout::Two, PageLayout::Six, PageLayout::Twelve};

// Every layout and mode, made and laid out again in every other layout and mode: no page
// links a file the gallery does not hold.
TEST_F(PublishedFilesTest, EveryLocalLinkOfEveryPageResolves) {
    addPictures(7);
    for (const GalleryMode& made : kModes) {
        for (const PageLayout layout : kLayouts) {
            m_settings.setWebReady(made.webReady);
            m_settings.setPublishOriginals(made.originals);
            m_settings.setPicturesPerPage(layout);
            ASSERT_EQ(generate(), RunOutcome::Finished) << made.name;
            EXPECT_EQ(brokenLinks(), std::vector<std::string>()) << made.name;
            for (const GalleryMode& again : kModes) {
                const PageLayout other =
                    layout == PageLayout::Two ? PageLayout::Twelve : PageLayout::Two;
                ASSERT_EQ(regenerate(other, again.webReady, again.originals), RunOutcome::Finished)
                    << made.name << " then " << again.name;
                EXPECT_EQ(brokenLinks(), std::vector<std::string>())
                    << made.name << " then " << again.name;
            }
        }
    }
}

// A gallery without originals is laid out from its copies; a switch to pages that show the
// originals takes them from the pictures' folder while they are there, and is refused, with
// nothing written, once they are gone.
TEST_F(PublishedFilesTest, AGalleryWithoutOriginalsStaysWhole) {
    addPictures(3);
    m_settings.setWebReady(true);
    ASSERT_EQ(generate(), RunOutcome::Finished);
    EXPECT_FALSE(siteHas("test0001.jpg"));

    m_jobs.clear();
    ASSERT_EQ(regenerate(PageLayout::Six, true, false), RunOutcome::Finished);
    // The thumbnails change with the layout; their pictures are found in the source folder.
    ASSERT_EQ(m_jobs.size(), 3U);
    EXPECT_EQ(m_jobs[0].sourcePath, m_dir.str("src/pic01.jpg"));

    ASSERT_EQ(regenerate(PageLayout::Two, false, false), RunOutcome::Finished);
    EXPECT_EQ(site("test0001.jpg"), fakePicture("pic01.jpg"));
    EXPECT_EQ(brokenLinks(), std::vector<std::string>());

    // Back to web-ready without originals: they go again.
    ASSERT_EQ(regenerate(PageLayout::Two, true, false), RunOutcome::Finished);
    EXPECT_FALSE(siteHas("test0001.jpg"));

    fs::remove_all(m_dir.path() / "src");
    m_jobs.clear();
    ASSERT_EQ(regenerate(PageLayout::Twelve, true, false), RunOutcome::Finished);
    // Nothing but the copies is left: the thumbnails are made from the display copies.
    ASSERT_EQ(m_jobs.size(), 3U);
    EXPECT_TRUE(m_jobs[0].sourcePath.ends_with("web/test0001.jpg"));
    EXPECT_EQ(brokenLinks(), std::vector<std::string>());

    const auto before = snapshot(m_dir.path() / "site");
    for (const bool webReady : {false, true}) {
        try {
            regenerate(PageLayout::Two, webReady, true);
            ADD_FAILURE() << "a gallery without originals showed them";
        } catch (const RunError& error) {
            EXPECT_NE(std::string(error.what()).find("run generate again"), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(snapshot(m_dir.path() / "site"), before);
    }
}

// The gallery holds exactly what the last run published: originals no longer published,
// pictures gone from the source and their copies go; files the program did not write, or
// that were changed since, stay.
TEST_F(PublishedFilesTest, WhatIsNoLongerPublishedIsRemovedAndNothingElse) {
    addPictures(13);
    m_settings.setWebReady(true);
    m_settings.setPublishOriginals(true);
    ASSERT_EQ(generate(), RunOutcome::Finished);
    ASSERT_TRUE(siteHas("test0013.jpg"));
    writeFile(m_dir.path() / "site" / "notes.txt", "the user's notes");
    writeFile(m_dir.path() / "site" / "test0007.jpg.htm",
              "the user's own page over a generated one");

    m_settings.setPublishOriginals(false);
    for (int i = 3; i <= 13; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "pic%02d.jpg", i);
        fs::remove(m_dir.path() / "src" / name);
    }
    ASSERT_EQ(generate(), RunOutcome::Finished);
    for (const char* gone : {"test0001.jpg", "test0002.jpg", "test0003.jpg", "web/test0003.jpg",
                             "thumbs/test0003.webp", "thumbs2x/test0003.webp", "test0003.jpg.htm",
                             "test0006.jpg.htm"}) {
        EXPECT_FALSE(siteHas(gone)) << gone;
    }
    for (const char* kept : {"web/test0001.jpg", "thumbs/test0002.webp", "test0.htm", "notes.txt",
                             "test0007.jpg.htm"}) {
        EXPECT_TRUE(siteHas(kept)) << kept;
    }
    // The cache names only the pictures of the gallery, and no path of the source folder.
    const std::string cache = site(galleryFiles::copiesCache("test"));
    EXPECT_EQ(std::count(cache.begin(), cache.end(), '\n'), 3);
    EXPECT_EQ(cache.find(m_dir.str("src")), std::string::npos);
    EXPECT_EQ(cache.find("pic01"), std::string::npos);
}

// A re-layout and a second run make no copy again; a size edited into the cache by hand is
// checked against the file; the display copy is never smaller than the largest thumbnail.
TEST_F(PublishedFilesTest, CopiesAreMadeOnceAndTheirSizesChecked) {
    addPictures(2);
    m_settings.setWebReady(true);
    ASSERT_EQ(generate(), RunOutcome::Finished);
    m_jobs.clear();
    ASSERT_EQ(regenerate(PageLayout::Two, true, false), RunOutcome::Finished);
    ASSERT_EQ(generate(), RunOutcome::Finished);
    EXPECT_TRUE(m_jobs.empty());

    const std::string cachePath = sitePath(galleryFiles::copiesCache("test"));
    std::string cache = readFile(cachePath);
    // The first picture's display width, 300, says 99999999.
    cache = std::regex_replace(cache, std::regex(" 300 200 300 200 "), " 300 200 99999999 200 ",
                               std::regex_constants::format_first_only);
    fs::remove(cachePath);
    writeFile(cachePath, cache);
    ASSERT_EQ(generate(), RunOutcome::Finished);
    ASSERT_EQ(m_jobs.size(), 1U);
    EXPECT_EQ(m_jobs[0].sourcePath, m_dir.str("src/pic01.jpg"));

    m_jobs.clear();
    m_settings.setDisplaySize(16);
    ASSERT_EQ(generate(), RunOutcome::Finished);
    ASSERT_EQ(m_jobs.size(), 2U);
    EXPECT_GE(m_jobs[0].displayLongEdge, 2 * m_jobs[0].thumbWidth);
    EXPECT_GE(m_jobs[0].displayLongEdge, 2 * m_jobs[0].thumbHeight);
}

// Pictures that are no pictures, or too large, are left out and named; when nothing is left,
// the run fails and writes nothing.
TEST_F(PublishedFilesTest, PicturesThatCannotBeMadeAreLeftOut) {
    addPictures(2);
    writeFile(m_dir.path() / "src" / "pic03.jpg", "broken");
    writeFile(m_dir.path() / "src" / "pic04.jpg", "huge");
    m_settings.setWebReady(true);
    m_settings.setPublishOriginals(true);
    ASSERT_EQ(generate(), RunOutcome::Finished);
    ASSERT_EQ(m_leftOut.size(), 2U);
    EXPECT_EQ(m_leftOut[0].name, "pic03.jpg");
    EXPECT_EQ(m_leftOut[0].reason, LeftOutReason::NotPicture);
    EXPECT_EQ(m_leftOut[1].name, "pic04.jpg");
    EXPECT_EQ(m_leftOut[1].reason, LeftOutReason::TooLarge);
    EXPECT_EQ(fileNames(m_dir.path() / "site" / "web"),
              (std::vector<std::string>{"test0001.jpg", "test0002.jpg"}));
    EXPECT_FALSE(siteHas("test0003.jpg"));
    EXPECT_EQ(site("test.pdx").find("test0003.jpg"), std::string::npos);
    EXPECT_NE(std::find(m_host.events.begin(), m_host.events.end(),
                        "message:Files left out:1 file is not a picture and was left out: "
                        "pic03.jpg. 1 picture is larger than 200 megapixels and was left out: "
                        "pic04.jpg."),
              m_host.events.end());
    EXPECT_EQ(brokenLinks(), std::vector<std::string>());

    fs::remove_all(m_dir.path() / "site");
    fs::create_directories(m_dir.path() / "site");
    for (const char* good : {"pic01.jpg", "pic02.jpg"}) {
        fs::remove(m_dir.path() / "src" / good);
    }
    EXPECT_THROW(generate(), RunError);
    EXPECT_EQ(fileNames(m_dir.path() / "site"), std::vector<std::string>());
}

// Kept names whose thumbnails would share a name in one folder.
TEST_F(PublishedFilesTest, CopiesOfKeptNamesNeverCollide) {
    for (const char* name : {"logo.jpg", "logo@2x.jpg", "logo.jpeg", "logo-1.jpg"}) {
        writeFile(m_dir.path() / "src" / name, "300 200");
    }
    m_settings.setWebReady(true);
    m_settings.setKeepNames(Choice::On);
    ASSERT_EQ(generate(), RunOutcome::Finished);
    for (const char* folder : {"web", "thumbs", "thumbs2x"}) {
        const auto names = fileNames(m_dir.path() / "site" / folder);
        EXPECT_EQ(names.size(), 4U) << folder;
    }
    EXPECT_EQ(brokenLinks(), std::vector<std::string>());
}

// A folder that is both source and gallery: a file of the user's under one of the gallery's
// fixed names is never written over, with or without kept names; the gallery's own are.
TEST_F(PublishedFilesTest, TheUsersFilesAtTheGallerysFixedNamesAreNeverWrittenOver) {
    m_settings.setDestinationFolder(m_dir.str("src"));
    for (const char* fixed :
         {"image2.jpg", "Image2.jpg", "homebutt.gif", "p2hnext.gif", "p2hprev.gif"}) {
        for (const Choice keepNames : {Choice::Off, Choice::On}) {
            fs::remove_all(m_dir.path() / "src");
            fs::create_directories(m_dir.path() / "src");
            addPictures(2);
            writeFile(m_dir.path() / "src" / fixed, "the user's own");
            const auto before = snapshot(m_dir.path() / "src");
            m_settings.setKeepNames(keepNames);
            try {
                generate();
                ADD_FAILURE() << fixed << " was written over";
            } catch (const RunError& error) {
                EXPECT_NE(std::string(error.what()).find(fixed), std::string::npos) << error.what();
            }
            EXPECT_EQ(snapshot(m_dir.path() / "src"), before) << fixed;
        }
    }
    // Without such a file the gallery is made there, and made there again.
    fs::remove_all(m_dir.path() / "src");
    fs::create_directories(m_dir.path() / "src");
    addPictures(2);
    ASSERT_EQ(generate(), RunOutcome::Finished);
    m_settings.setBackground(m_dir.str("app/image2.jpg"));
    ASSERT_EQ(generate(), RunOutcome::Finished);
}

// The list of published files gives each file the size and time it has in the gallery, the
// copies' taken from their making, whichever way a picture was copied: into an empty folder,
// over an earlier gallery, opened for its captions first, into albums.
TEST_F(PublishedFilesTest, TheListGivesEveryFileItsSizeAndTime) {
    struct Case {
        const char* name;
        bool webReady;
        bool metadataCaptions;
        bool albums;
        bool overEarlierGallery;
    };
    constexpr Case kCases[] = {{"classic into an empty folder", false, false, false, false},
                               {"classic over a gallery", false, false, false, true},
                               {"captions from pictures", false, true, false, false},
                               {"web-ready with originals", true, false, false, false},
                               {"albums", false, false, true, false}};
    addPictures(5);
    fs::create_directories(m_dir.path() / "src" / "trip");
    writePicture(m_dir.path() / "src" / "trip" / "a.jpg", "a");
    // Days ago, with nanoseconds, so that a time rounded or taken from elsewhere shows.
    const auto now = fs::last_write_time(m_dir.path() / "src" / "pic01.jpg");
    int days = 0;
    for (const auto& entry : fs::recursive_directory_iterator(m_dir.path() / "src")) {
        if (entry.is_regular_file()) {
            ++days;
            fs::last_write_time(entry.path(), now - std::chrono::hours(24 * days) -
                                                  std::chrono::nanoseconds(123457 * days));
        }
    }
    for (const Case& run : kCases) {
        SCOPED_TRACE(run.name);
        fs::remove_all(m_dir.path() / "site");
        fs::create_directories(m_dir.path() / "site");
        m_settings.setWebReady(run.webReady);
        m_settings.setPublishOriginals(run.webReady);
        m_settings.setCaptionSource(run.metadataCaptions ? CaptionSource::Metadata
                                                         : CaptionSource::FileName);
        m_settings.setAlbums(run.albums);
        ASSERT_EQ(generate(), RunOutcome::Finished);
        if (run.overEarlierGallery) {
            writePicture(m_dir.path() / "src" / "pic02.jpg", "another second picture");
            ASSERT_EQ(generate(), RunOutcome::Finished);
        }
        const auto listed = PublishedManifest::read(sitePath(galleryFiles::manifest("test")));
        ASSERT_TRUE(listed);
        EXPECT_TRUE(listed->contains("test0005.jpg"));
        EXPECT_EQ(listed->contains("trip/test0001.jpg"), run.albums);
        for (const auto& [name, identity] : *listed) {
            EXPECT_EQ(identityOf(sitePath(name)), identity) << name;
        }
    }
}

// A received gallery's cache can say anything of a clip's length: a length no clip has drops
// the clip's line, so that its copies are made again, and a length kept is written back as
// it was read.
TEST(WebCopyCache, AClipsLengthIsWrittenBackAsReadOrItsLineIsPassedOver) {
    struct Case {
        const char* name;
        std::string milliseconds;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"two seconds", "2000", 2.0},
        {"ten hours", "36000000", 36000.0},
        {"negative", "-5000", std::nullopt},
        {"longer than any clip", "9223372036854775807", std::nullopt},
    };
    TempDir dir;
    const std::string path = dir.str("cache");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, "# vistrel web copies 3\nb.mp4 1 2 3 1600 275 206 web%2Fb.jpg "
                        "thumbs%2Fb.webp - 320 240 320 240 275 206 0 0 jpeg/webp/800,1600 0 "
                        "web%2Fb.mp4 " +
                            c.milliseconds + "\n");
        WebCopyCache cache;
        cache.load(path);
        const WebCopyCache::Entry* entry = cache.find("b.mp4");
        EXPECT_EQ(entry != nullptr, c.seconds.has_value());
        if (entry == nullptr) {
            continue;
        }
        EXPECT_EQ(entry->clipSeconds, c.seconds.value_or(entry->clipSeconds));
        writeFile(path, cache.text());
        WebCopyCache again;
        again.load(path);
        ASSERT_NE(again.find("b.mp4"), nullptr);
        EXPECT_EQ(again.find("b.mp4")->clipSeconds, entry->clipSeconds);
    }
}

} // namespace
} // namespace vistrel
