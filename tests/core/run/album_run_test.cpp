// Albums from sub-folders: every picture of the tree published once, in its album's folder,
// every album reachable from the top page, in both kinds of pages and after a new layout.

#include "collect/album_tree.h"
#include "common/html_text.h"
#include "fake_picture_processor.h"
#include "page_fixtures.h"
#include "project/gallery_options.h"
#include "project/project_file_reader.h"
#include "run/progress_steps.h"
#include "run_fixture.h"

#include <chrono>
#include <gmock/gmock.h>
#include <regex>
#include <set>

namespace vistrel {
namespace {

using namespace test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The tree: pictures beside sub-folders, five folders deep, an empty folder, a hidden
// folder, a folder link that loops, names with spaces and letters beyond ASCII.
const std::vector<std::string> kTreePictures = {
    "top.jpg",
    "2024/y1.jpg",
    "2024/06 Paris/p1.jpg",
    "2024/06 Paris/p2.jpg",
    "2024/06 Paris/day two/d1.jpg",
    "2024/06 Paris/day two/a/b/c/deep.jpg",
    "\xC3\x9C"
    "ber \xC3\xB1o/u1.jpg",
};
const std::vector<std::string> kAlbums = {"",
                                          "2024",
                                          "2024/06 Paris",
                                          "2024/06 Paris/day two",
                                          "2024/06 Paris/day two/a",
                                          "2024/06 Paris/day two/a/b",
                                          "2024/06 Paris/day two/a/b/c",
                                          "\xC3\x9C"
                                          "ber \xC3\xB1o"};

class AlbumRunTest : public RunFixture, public ::testing::WithParamInterface<bool> {
protected:
    AlbumRunTest() {
        const fs::path source = m_dir.path() / "src";
        for (const std::string& picture : kTreePictures) {
            fs::create_directories((source / picture).parent_path());
            writePicture(source / picture, picture);
        }
        fs::create_directories(source / "2024" / "empty" / "still empty");
        fs::create_directories(source / ".hidden");
        writePicture(source / ".hidden" / "secret.jpg", "secret");
        fs::create_directory_symlink("..", source / "2024" / "loop");
        writeFile(source / "2024" / "06 Paris" / "album.txt",
                  "Paris in June\ncover=p2.jpg\n\nTwo days <b>in</b> Paris.\n");
        m_settings.setAlbums(true);
        m_settings.setWebReady(GetParam());
    }

    RunOutcome runAlbums() {
        GalleryRun run(m_settings, m_host, m_dir.str("app"));
        run.setPictureProcessor(std::make_unique<FakeProcessor>());
        run.setMetadataReader(std::make_unique<PlainMetadataReader>());
        const RunOutcome outcome = run.run();
        m_settings.applyRunReport(run.report());
        return outcome;
    }

    // Pages reached by following links from the top page, relative to the site.
    std::set<std::string> reachablePages() const {
        const fs::path site = m_dir.path() / "site";
        std::set<std::string> seen = {"test0.htm"};
        std::vector<std::string> todo = {"test0.htm"};
        static const std::regex link(R"re(href=("([^"]*)"|([^ >"]+)))re", std::regex::icase);
        while (!todo.empty()) {
            const fs::path page = todo.back();
            todo.pop_back();
            const std::string text = readFile(site / page);
            for (auto m = std::sregex_iterator(text.begin(), text.end(), link);
                 m != std::sregex_iterator(); ++m) {
                const std::string target =
                    decodeUrlName((*m)[2].matched ? (*m)[2].str() : (*m)[3].str());
                if (!target.ends_with(".htm")) {
                    continue;
                }
                const std::string next =
                    (page.parent_path() / target).lexically_normal().generic_string();
                if (fs::exists(site / next) && seen.insert(next).second) {
                    todo.push_back(next);
                }
            }
        }
        return seen;
    }
};

TEST_P(AlbumRunTest, EveryPictureOnceInItsAlbumReachableFromTheTopPage) {
    ASSERT_EQ(runAlbums(), RunOutcome::Finished);
    const fs::path site = m_dir.path() / "site";

    // One record a picture, each naming its album's folder; hidden and looped folders none.
    ProjectFileReader reader;
    reader.open(sitePath("test.pdx"), "test.pdx");
    std::vector<std::string> recorded;
    while (!reader.atEnd()) {
        recorded.push_back(reader.readRecord().pictureName);
    }
    EXPECT_THAT(recorded,
                ElementsAre("test0001.jpg", "2024/test0001.jpg", "2024/06 Paris/test0001.jpg",
                            "2024/06 Paris/test0002.jpg", "2024/06 Paris/day two/test0001.jpg",
                            "2024/06 Paris/day two/a/b/c/test0001.jpg",
                            "\xC3\x9C"
                            "ber \xC3\xB1o/test0001.jpg"));
    EXPECT_FALSE(fs::exists(site / "2024" / "empty"));
    EXPECT_FALSE(fs::exists(site / ".hidden"));
    EXPECT_FALSE(fs::exists(site / "2024" / "loop"));

    const std::set<std::string> pages = reachablePages();
    for (const std::string& album : kAlbums) {
        const fs::path folder = album.empty() ? site : site / album;
        const std::string toc = (fs::path(album) / "test0.htm").lexically_normal().generic_string();
        EXPECT_TRUE(pages.contains(toc)) << toc;
        EXPECT_THAT(brokenGalleryLinks(folder), ::testing::IsEmpty()) << album;
    }
    const std::string paris = readFile(site / "2024" / "test0.htm");
    EXPECT_THAT(paris, HasSubstr("Paris in June"));
    EXPECT_THAT(paris, HasSubstr("06%20Paris/test0.htm"));
    if (GetParam()) {
        // The cover the album's text names, the album's own description as text.
        EXPECT_THAT(paris, HasSubstr("06%20Paris/thumbs/test0002.webp"));
        EXPECT_THAT(readFile(site / "2024" / "06 Paris" / "test0.htm"),
                    HasSubstr("Two days &lt;b&gt;in&lt;/b&gt; Paris."));
        EXPECT_THAT(readFile(site / "2024" / "06 Paris" / "test0.htm"),
                    HasSubstr("<a href=\"../../test0.htm\">"));
    }
}

TEST_P(AlbumRunTest, ANewLayoutLaysEveryAlbumOutAgainWithItsCaptions) {
    ASSERT_EQ(runAlbums(), RunOutcome::Finished);
    // A caption typed into the project for a picture deep in the tree.
    std::string project = site("test.pdx");
    const std::string deep = "\"2024/06 Paris/day two/a/b/c/test0001.jpg\"";
    const std::size_t at = project.find(deep);
    ASSERT_NE(at, std::string::npos);
    const std::size_t captionField = project.find(",\"test0001.jpg\",", at + deep.size());
    project.replace(captionField, 16, ",\"Deep down\",");
    writeFile(m_dir.path() / "site" / "test.pdx", project);

    m_settings.setModifyExisting(Choice::On);
    m_settings.setSelectedProject("test.pdx");
    m_settings.setPicturesPerPage(PageLayout::Six);
    ASSERT_EQ(runAlbums(), RunOutcome::Finished);

    const fs::path site = m_dir.path() / "site";
    // A web-ready album shows all of its pictures on its own page.
    EXPECT_THAT(
        readFile(site / "2024/06 Paris/day two/a/b/c" / (GetParam() ? "test0.htm" : "test1.htm")),
        HasSubstr("Deep down"));
    EXPECT_FALSE(fs::exists(site / "2024/06 Paris/test2.htm"));
    EXPECT_THAT(readFile(site / "test.pdx"), HasSubstr(",0,0,\"6\",\"test\""));
    for (const std::string& album : kAlbums) {
        EXPECT_THAT(brokenGalleryLinks(album.empty() ? site : site / album), ::testing::IsEmpty())
            << album;
    }
    // Classic: eight tables of contents and one page for each of the six albums with
    // pictures. Web-ready: eight album pages and a page for each of the seven pictures.
    EXPECT_EQ(reachablePages().size(), GetParam() ? 15U : 14U);
    // Settings come back as the gallery keeps them: albums on, the top folders.
    EXPECT_TRUE(readGalleryOptions(sitePath("test.options")).albums);
    EXPECT_EQ(m_settings.sourceFolder(), m_dir.str("src"));
    EXPECT_EQ(m_settings.destinationFolder(), m_dir.str("site"));
}

TEST_P(AlbumRunTest, ARunRewritesOnlyWhatChanged) {
    ASSERT_EQ(runAlbums(), RunOutcome::Finished);
    const fs::path site = m_dir.path() / "site";
    // Every file of the gallery dated an hour back, so that a rewrite shows.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(site)) {
        if (entry.is_regular_file()) {
            fs::last_write_time(entry.path(), past);
            files.push_back(entry.path());
        }
    }
    const auto rewritten = [&] {
        // The project and the run's own hidden files (manifest, caches) are always written.
        std::set<std::string> names;
        for (const fs::path& file : files) {
            if (fs::exists(file) && fs::last_write_time(file) != past &&
                file.filename().string().front() != '.') {
                names.insert(fs::relative(file, site).generic_string());
            }
        }
        return names;
    };
    m_settings.setModifyExisting(Choice::Off);
    ASSERT_EQ(runAlbums(), RunOutcome::Finished);
    EXPECT_THAT(rewritten(), ::testing::ElementsAre("test.pdx"));

    // A picture more in one album: that album's pages change, and in web-ready galleries the
    // count on its card in the album above; nothing else.
    writePicture(m_dir.path() / "src" / "2024" / "06 Paris" / "day two" / "d2.jpg", "d2");
    ASSERT_EQ(runAlbums(), RunOutcome::Finished);
    const std::set<std::string> changed = rewritten();
    std::set<std::string> expected = {"test.pdx", "2024/06 Paris/day two/test0.htm"};
    if (!GetParam()) {
        expected.insert("2024/06 Paris/day two/test1.htm");
    } else {
        // The album's list of pictures, and its last picture's page, which now has a next.
        expected.insert({"2024/06 Paris/test0.htm", "2024/test0.htm", "test0.htm",
                         "2024/06 Paris/day two/testalbum.js",
                         "2024/06 Paris/day two/test0001.jpg.htm"});
    }
    EXPECT_EQ(changed, expected);
}

// Feeds the run's progress events to a progress line and keeps every event it had to drop.
class ProgressHost : public ScriptedHost {
public:
    explicit ProgressHost(bool webReady) : steps(webReady) {}
    void collectionProgress(int done, int listed) override {
        note("collected", steps.collectionProgress(done, listed));
    }
    void webCopiesMade(int done, int total) override {
        note("made", steps.webCopiesMade(done, total));
    }
    void pagesStarted(int count) override { note("pages", steps.pagesStarted(count)); }
    void picturePlaced(int number) override { note("placed", steps.picturePlaced(number)); }
    void albumStarted(const std::string& album) override {
        steps.albumStarted(album);
        albums.push_back(album);
    }

    ProgressSteps steps;
    std::vector<std::string> dropped;
    std::vector<std::string> albums;

private:
    void note(const std::string& what, bool moved) {
        if (!moved) {
            dropped.push_back(what + " " + steps.text());
        }
    }
};

TEST_P(AlbumRunTest, ProgressCountsOnAcrossAlbumsAndNamesThem) {
    ProgressHost host(GetParam());
    GalleryRun run(m_settings, host, m_dir.str("app"));
    run.setPictureProcessor(std::make_unique<FakeProcessor>());
    ASSERT_EQ(run.run(), RunOutcome::Finished);
    EXPECT_THAT(host.dropped, ::testing::IsEmpty());
    EXPECT_EQ(host.steps.done(), static_cast<int>(kTreePictures.size()));
    EXPECT_EQ(host.steps.total(), static_cast<int>(kTreePictures.size()));
    EXPECT_THAT(host.albums, ::testing::Contains("2024/06 Paris"));
    EXPECT_THAT(host.steps.text(), HasSubstr("\xC3\x9C"
                                             "ber"));
}

INSTANTIATE_TEST_SUITE_P(Pages, AlbumRunTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WebReady" : "Classic"; });

class ClassicAlbumTest : public RunFixture {};

TEST_F(ClassicAlbumTest, TablesOfContentsListTheAlbumsBelowThenLinkUp) {
    writePicture(m_dir.path() / "src" / "a.jpg", "a");
    fs::create_directories(m_dir.path() / "src" / "Sub way");
    writePicture(m_dir.path() / "src" / "Sub way" / "b.jpg", "b");
    m_settings.setAlbums(true);
    ASSERT_EQ(run(), RunOutcome::Finished);

    std::vector<std::string> top = tocHead();
    top.push_back("<p align=\"center\"><a href=\"Sub%20way/test0.htm\"><FONT COLOR=\"#000000\">"
                  "Sub way</FONT></a></p>");
    top.push_back(
        "<p align=\"center\"><a href=test1.htm > <FONT COLOR=\"#000000\">test0001.jpg </p>");
    EXPECT_EQ(site("test0.htm"), crlf(top));

    std::vector<std::string> below = tocHead();
    below.push_back("<p align=\"center\"><a href=\"../test0.htm\"><FONT COLOR=\"#000000\">"
                    "&uarr; Enter Title for Web Pages Here</FONT></a></p>");
    below.push_back(
        "<p align=\"center\"><a href=test1.htm > <FONT COLOR=\"#000000\">test0001.jpg </p>");
    EXPECT_EQ(site("Sub way/test0.htm"), crlf(below));
    // The album's own page is the page a gallery of that folder alone has.
    EXPECT_EQ(site("Sub way/test1.htm"), site("test1.htm"));
    EXPECT_EQ(site("Sub way/test0001.jpg"), fakePicture("b", "b.jpg"));
}

struct AlbumTextCase {
    const char* text;
    const char* title;
    const char* description;
    const char* cover;
};

TEST(AlbumTextTest, TitleCoverAndDescription) {
    const std::vector<AlbumTextCase> cases = {
        {"", "", "", ""},
        {"Paris\n", "Paris", "", ""},
        {"\n\n  Paris  \r\n\r\nFirst line\nSecond line\n\n", "Paris", "First line\nSecond line",
         ""},
        {"cover=IMG_2.jpg\nParis\nText", "Paris", "Text", "IMG_2.jpg"},
        {"Paris\nText\ncover= b c.jpg \nMore", "Paris", "Text\nMore", "b c.jpg"},
    };
    for (const AlbumTextCase& c : cases) {
        AlbumFolder album;
        applyAlbumText(c.text, album);
        EXPECT_EQ(album.title, c.title) << c.text;
        EXPECT_EQ(album.description, c.description) << c.text;
        EXPECT_EQ(album.cover, c.cover) << c.text;
    }
}

} // namespace
} // namespace vistrel
