/*
 * Drives GalleryRun through the run fixture with fake pictures written by writePicture. Each test
 * sets up settings and source files, runs into the site folder, then checks the files written
 * there and what the scripted host recorded: its events, questions, shown pictures and opened
 * page. Settings that cannot give a run must throw SettingsError before anything is written or
 * reported. Errors while writing surface as RunError, without the end event.
 */
#include "common/run_error.h"
#include "page_fixtures.h"
#include "run/gallery_run.h"
#include "run/generation_settings.h"
#include "run_fixture.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::crlf;
using test::readFile;
using test::writeFile;
using test::writePicture;

// The using-declaration keeps the fixture's site(name) overloads visible; declaring site() alone
// would hide them. The added site() gives the destination folder's path.
class GalleryRunTest : public test::RunFixture {
protected:
    using RunFixture::site;
    fs::path site() const { return m_dir.path() / "site"; }
};

TEST_F(GalleryRunTest, RunWithoutPicturesWritesTheTocHeadAndAnEmptyProject) {
    ASSERT_EQ(run(), RunOutcome::Finished);
    // With no pictures, the table of contents is only its head with CRLF line ends, the project is
    // empty, and neither a first page nor tfile.dat is made.
    EXPECT_EQ(readFile(site() / "test0.htm"), crlf(test::tocHead()));
    EXPECT_EQ(readFile(site() / "test.pdx"), "");
    EXPECT_FALSE(fs::exists(site() / "test1.htm"));
    EXPECT_FALSE(fs::exists(site() / "tfile.dat"));
    EXPECT_EQ(m_host.openedPage, m_dir.str("site/test0.htm"));
    EXPECT_EQ(m_host.endCount, 1);
}

TEST_F(GalleryRunTest, TocHeadCarriesTitleAndColourUnescaped) {
    m_settings.setPageTitle("Tom & Jerry's <b>Trip</b>, \"2026\"");
    m_settings.setFilePrefix("trip");
    m_settings.setTextColor(0x3366FF); // red FF, green 66, blue 33
    run();
    // The prefix names both the table of contents (trip0.htm) and the project (trip.pdx). The
    // title reaches the head exactly as given, without escaping.
    EXPECT_EQ(readFile(site() / "trip0.htm"),
              crlf(test::tocHead("Tom & Jerry's <b>Trip</b>, \"2026\"", "FF6633")));
    EXPECT_TRUE(fs::exists(site() / "trip.pdx"));
}

TEST_F(GalleryRunTest, StepsReachTheHostInOrder) {
    writePicture(m_dir.path() / "src" / "a.jpg", "a");
    writePicture(m_dir.path() / "src" / "b.jpg", "b");
    GalleryRun galleryRun(m_settings, m_host, m_dir.str("app"));
    galleryRun.run();
    EXPECT_EQ(galleryRun.pictureCount(), 2);
    // Each step is reported once and in this order; pagesStarted carries the picture count. Copies
    // are numbered from 0001 in the order a, b.
    EXPECT_EQ(m_host.events, (std::vector<std::string>{
                                 "runStarted:" + m_dir.str("src"), "previewsBegin",
                                 "pagesStarted:2", "open:" + m_dir.str("site/test0.htm"), "end"}));
    // Every preview names a file that is there when it is shown.
    EXPECT_EQ(m_host.shownPictures.size(), 2U);
    EXPECT_TRUE(m_host.missingPictures.empty());
    EXPECT_EQ(readFile(site() / "test0001.jpg"), test::fakePicture("a"));
    EXPECT_EQ(readFile(site() / "test0002.jpg"), test::fakePicture("b"));
}

TEST_F(GalleryRunTest, DecliningToOverwriteLeavesTheDestinationAsItWas) {
    writePicture(m_dir.path() / "src" / "a.jpg", "a");
    writeFile(site() / "test.pdx", "1,\"test0001.jpg\"\r\n");
    writeFile(site() / "test0.htm", "old toc");
    const auto before = test::snapshot(site());
    // Refusing the one overwrite question must leave every file in site byte for byte as the
    // snapshot took it. The host still hears the end once, but no page is opened.
    m_host.answer = [](const Question&) { return false; };

    EXPECT_EQ(run(), RunOutcome::Declined);
    EXPECT_EQ(test::snapshot(site()), before);
    ASSERT_EQ(m_host.questions.size(), 1U);
    EXPECT_EQ(m_host.questions[0].text, "Overwrite Existing Project File?");
    EXPECT_EQ(m_host.questions[0].title, "Alert");
    EXPECT_EQ(m_host.questions[0].file, m_dir.str("site/test.pdx"));
    EXPECT_EQ(m_host.endCount, 1);
    EXPECT_TRUE(m_host.openedPage.empty());
}

TEST_F(GalleryRunTest, AgreeingToOverwriteReplacesTheProject) {
    writeFile(site() / "test.pdx", "old records\r\n");
    // The default scripted answer agrees: the one question is asked and the project is rewritten
    // empty, since src holds no pictures.
    EXPECT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(readFile(site() / "test.pdx"), "");
    EXPECT_EQ(m_host.questions.size(), 1U);
}

TEST_F(GalleryRunTest, EmptyBackgroundFallsBackToTheDefault) {
    m_settings.setBackground("");
    run();
    // The empty background is replaced in m_settings itself by the default under the app folder.
    // That file is copied into the site under the same name.
    EXPECT_EQ(m_settings.background(), m_dir.str("app/image2.jpg"));
    EXPECT_EQ(readFile(site() / "image2.jpg"), "image2.jpg");
}

// Each case starts from fresh startup defaults with valid folders and breaks one setting. The run
// must throw before the host hears any event and before site gains a file. Scale 65 is refused
// under the default layout, yet the later test accepts 100 with twelve a page, so the upper bound
// depends on the layout.
TEST_F(GalleryRunTest, SettingsThatCannotGiveARunTouchNothing) {
    struct Case {
        const char* what;
        std::function<void(GenerationSettings&)> change;
    };
    const Case cases[] = {
        {"no kind", [](GenerationSettings& s) { s.setPictureKind(std::nullopt); }},
        {"no layout", [](GenerationSettings& s) { s.setPicturesPerPage(std::nullopt); }},
        {"scale zero", [](GenerationSettings& s) { s.setScale(0); }},
        {"scale negative", [](GenerationSettings& s) { s.setScale(parseScale("-1")); }},
        {"scale text", [](GenerationSettings& s) { s.setScale(parseScale("big")); }},
        {"scale empty", [](GenerationSettings& s) { s.setScale(parseScale("")); }},
        {"scale overflow", [](GenerationSettings& s) { s.setScale(65); }},
        {"scale rounds to nothing", [](GenerationSettings& s) { s.setScale(0.0001); }},
        {"no source", [](GenerationSettings& s) { s.setSourceFolder(""); }},
        {"no destination", [](GenerationSettings& s) { s.setDestinationFolder(""); }},
    };
    writePicture(m_dir.path() / "src" / "a.jpg", "a");
    for (const auto& c : cases) {
        GenerationSettings settings;
        settings.applyStartupDefaults(m_dir.str("app"));
        settings.setSourceFolder(m_dir.str("src"));
        settings.setDestinationFolder(m_dir.str("site"));
        c.change(settings);
        test::ScriptedHost host;
        EXPECT_THROW(GalleryRun(settings, host, m_dir.str("app")).run(), SettingsError) << c.what;
        EXPECT_TRUE(host.events.empty()) << c.what;
        EXPECT_TRUE(fs::is_empty(site())) << c.what;
    }
}

// The prefix begins the name of every file the run writes: it must stay one name part.
TEST_F(GalleryRunTest, PrefixThatCannotBeginAFileNameIsRefused) {
    for (const char* prefix : {"", ".", "..", "/", "a/b", "../escaped", "tab\there", "nul\x7F"}) {
        m_settings.setFilePrefix(prefix);
        EXPECT_THROW(run(), SettingsError) << prefix;
    }
    EXPECT_TRUE(fs::is_empty(site()));
    // After every refused prefix, including "../escaped", the base folder still holds only app,
    // site and src, so nothing was written beside it either.
    EXPECT_EQ(test::fileNames(m_dir.path()), (std::vector<std::string>{"app", "site", "src"}));
}

TEST_F(GalleryRunTest, LargeScaleThatFitsTheLayoutIsAccepted) {
    m_settings.setPicturesPerPage(PageLayout::Twelve);
    m_settings.setScale(100);
    EXPECT_EQ(run(), RunOutcome::Finished);
}

TEST_F(GalleryRunTest, UnwritableDestinationStopsWithTheFileNamed) {
    writePicture(m_dir.path() / "src" / "a.jpg", "a");
    m_settings.setDestinationFolder(m_dir.str("site/missing"));
    try {
        run();
        FAIL() << "expected a RunError";
    } catch (const RunError& error) {
        EXPECT_NE(std::string(error.what()).find(m_dir.str("site/missing")), std::string::npos);
    }
    // Unlike a declined run, a run that fails on writing never reports its end to the host.
    EXPECT_EQ(m_host.endCount, 0);
}

} // namespace
} // namespace vistrel
