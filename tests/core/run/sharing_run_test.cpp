// What a web-ready run publishes about its pages and its pictures when asked: the gallery's
// web address in every page and in the sitemap, and how each picture was taken. Around a
// stand-in decoder and metadata reader; the Exiv2 reader has tests of its own.

#include "common/html_text.h"
#include "common/site_address.h"
#include "fake_picture_processor.h"
#include "project/gallery_options.h"
#include "run/project_opening.h"
#include "run_fixture.h"

#include <gmock/gmock.h>
#include <regex>
#include <set>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kSite[] = "https://example.org/my%20photos";

// Details by the source file's name; every path asked for is kept.
class DetailsReader : public PlainMetadataReader {
public:
    std::map<std::string, PictureDetails> byName;
    std::vector<std::string>* asked = nullptr;

    PictureDetails readDetails(const std::string& path) override {
        if (asked != nullptr) {
            asked->push_back(path);
        }
        const auto found = byName.find(fs::path(path).filename().string());
        return found == byName.end() ? PictureDetails{} : found->second;
    }
};

// Every value of a page's `<meta property="NAME" content="...">` or canonical link.
std::vector<std::string> tagValues(const std::string& page, const std::string& name) {
    const std::regex pattern =
        name == "canonical"
            ? std::regex("<link rel=\"canonical\" href=\"([^\"]*)\">")
            : std::regex("<meta (?:property|name)=\"" + name + "\" content=\"([^\"]*)\">");
    std::vector<std::string> values;
    for (std::sregex_iterator at(page.begin(), page.end(), pattern), end; at != end; ++at) {
        values.push_back((*at)[1]);
    }
    return values;
}

class SharingRunTest : public RunFixture {
protected:
    SharingRunTest() {
        m_settings.setWebReady(true);
        m_settings.setKeepNames(Choice::On);
        m_settings.setAlbums(true);
        m_settings.setPicturesPerPage(PageLayout::Two);
        for (const char* name : {"a.jpg", "b c.jpg", "Trip 2024/x#1.jpg", "Trip 2024/y.jpg",
                                 "Trip 2024/z.jpg", "Only albums/Deep/d.jpg"}) {
            fs::create_directories((m_dir.path() / "src" / name).parent_path());
            writePicture(m_dir.path() / "src" / name, name);
        }
    }

    RunOutcome runWith(std::map<std::string, PictureDetails> details = {}) {
        GalleryRun run(m_settings, m_host, m_dir.str("app"));
        run.setPictureProcessor(std::make_unique<FakeProcessor>());
        auto reader = std::make_unique<DetailsReader>();
        reader->byName = std::move(details);
        reader->asked = &m_asked;
        run.setMetadataReader(std::move(reader));
        const RunOutcome outcome = run.run();
        m_settings.applyRunReport(run.report());
        return outcome;
    }

    // Every page of the gallery, by its path relative to the gallery folder.
    std::set<std::string> pages() const {
        std::set<std::string> found;
        for (const auto& [name, content] : snapshot(m_dir.path() / "site")) {
            if (name.ends_with(".htm")) {
                found.insert(name);
            }
        }
        return found;
    }

    std::vector<std::string> m_asked;
};

TEST_F(SharingRunTest, EveryPageNamesItselfAndAPictureTheGalleryHolds) {
    m_settings.setBaseUrl(kSite);
    ASSERT_EQ(runWith(), RunOutcome::Finished);
    const std::string folder = siteFolderAddress(kSite);
    const std::set<std::string> all = pages();
    // Four albums' pages and six pictures' pages.
    ASSERT_EQ(all.size(), 4U + 6U) << ::testing::PrintToString(all);
    for (const std::string& name : all) {
        const std::string page = site(name);
        const std::string own = folder + encodeUrlPath(name);
        EXPECT_EQ(tagValues(page, "canonical"), std::vector<std::string>{own}) << name;
        EXPECT_EQ(tagValues(page, "og:url"), std::vector<std::string>{own}) << name;
        EXPECT_EQ(tagValues(page, "og:type"), std::vector<std::string>{"website"}) << name;
        EXPECT_EQ(tagValues(page, "twitter:card"), std::vector<std::string>{"summary_large_image"})
            << name;
        EXPECT_EQ(tagValues(page, "og:title").size(), 1U) << name;
        EXPECT_EQ(tagValues(page, "og:description"), tagValues(page, "description")) << name;
        const std::vector<std::string> images = tagValues(page, "og:image");
        ASSERT_EQ(images.size(), 1U) << name;
        ASSERT_TRUE(images[0].starts_with(folder)) << images[0];
        const std::string image = decodeUrlName(images[0].substr(folder.size()));
        EXPECT_TRUE(image.starts_with("web/") || image.find("/web/") != std::string::npos)
            << name << ": " << image;
        EXPECT_TRUE(siteHas(image)) << name << ": " << image;
    }
    // A picture's page shares the picture itself; an album without pictures of its own the
    // cover of the album below it.
    EXPECT_EQ(tagValues(site("Trip 2024/y.jpg.htm"), "og:image"),
              std::vector<std::string>{folder + "Trip%202024/web/y.jpg"});
    EXPECT_EQ(tagValues(site("Only albums/test0.htm"), "og:image"),
              std::vector<std::string>{folder + "Only%20albums/Deep/web/d.jpg"});
}

TEST_F(SharingRunTest, TheSitemapListsEveryPageAndGoesWithTheAddress) {
    m_settings.setBaseUrl(kSite);
    ASSERT_EQ(runWith(), RunOutcome::Finished);
    const std::string sitemap = site("sitemap.xml");
    EXPECT_THAT(sitemap,
                HasSubstr("<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"));
    std::set<std::string> listed;
    const std::regex loc("<loc>([^<]*)</loc>");
    for (std::sregex_iterator at(sitemap.begin(), sitemap.end(), loc), end; at != end; ++at) {
        EXPECT_TRUE(listed.insert((*at)[1]).second) << "twice: " << (*at)[1];
    }
    std::set<std::string> expected;
    for (const std::string& name : pages()) {
        expected.insert(siteFolderAddress(kSite) + encodeUrlPath(name));
    }
    EXPECT_EQ(listed, expected);
    // It is published like any file of the gallery, so a run without the address takes it
    // away, and the pages' tags with it.
    EXPECT_THAT(readFile(m_dir.path() / "site" / ".test.published"), HasSubstr("sitemap.xml"));
    EXPECT_EQ(readGalleryOptions(sitePath("test.options")).baseUrl, kSite);
    m_settings.setBaseUrl("");
    ASSERT_EQ(runWith(), RunOutcome::Finished);
    EXPECT_FALSE(siteHas("sitemap.xml"));
    for (const std::string& name : pages()) {
        EXPECT_THAT(site(name), Not(HasSubstr("og:"))) << name;
        EXPECT_THAT(site(name), Not(HasSubstr("canonical"))) << name;
    }
}

TEST_F(SharingRunTest, ASitemapOfTheSitesOwnIsNeverWrittenOver) {
    writeFile(m_dir.path() / "site" / "sitemap.xml", "<urlset>the site's own</urlset>\n");
    m_settings.setBaseUrl(kSite);
    ASSERT_EQ(runWith(), RunOutcome::Finished);
    EXPECT_EQ(site("sitemap.xml"), "<urlset>the site's own</urlset>\n");
    EXPECT_THAT(m_host.events, ::testing::Contains(HasSubstr("sitemap.xml of its own")));
    m_settings.setBaseUrl("");
    ASSERT_EQ(runWith(), RunOutcome::Finished);
    EXPECT_EQ(site("sitemap.xml"), "<urlset>the site's own</urlset>\n");
}

TEST_F(SharingRunTest, DetailsAreShownOnlyWhenAskedForAndOnlyWhereThePictureHasThem) {
    PictureDetails hostile;
    hostile.make = "Evil";
    hostile.model = "<img src=x onerror=alert(1)>";
    hostile.iso = 800;
    const std::map<std::string, PictureDetails> details = {{"a.jpg", hostile}};

    // Off (the default): nothing is read and nothing shown.
    ASSERT_EQ(runWith(details), RunOutcome::Finished);
    EXPECT_TRUE(m_asked.empty());
    for (const auto& [name, content] : snapshot(m_dir.path() / "site")) {
        for (const char* shown : {"<dl", "\"details\":[", "lv-details'", "Evil", "onerror"}) {
            EXPECT_THAT(content, Not(HasSubstr(shown))) << name;
        }
    }

    m_settings.setPictureDetails(true);
    ASSERT_EQ(runWith(details), RunOutcome::Finished);
    EXPECT_EQ(m_asked.size(), 6U);
    EXPECT_THAT(
        site("a.jpg.htm"),
        HasSubstr("</figure>\n<dl class=\"panel details\"><dt>Camera</dt><dd>Evil "
                  "&lt;img src=x onerror=alert(1)&gt;</dd><dt>ISO</dt><dd>800</dd></dl>\n"));
    EXPECT_THAT(site("testalbum.js"), HasSubstr("\"details\":[[\"Camera\",\"Evil \\u003cimg src=x "
                                                "onerror=alert(1)\\u003e\"],[\"ISO\",\"800\"]]}"));
    // A picture that says nothing has no list, and the album's entry for it no member.
    EXPECT_THAT(site("b c.jpg.htm"), Not(HasSubstr("<dl")));
    EXPECT_THAT(site("Trip 2024/testalbum.js"), Not(HasSubstr("details")));
    // The viewer's toggle comes with album pages, the list's style with every page.
    EXPECT_THAT(site("test0.htm"), HasSubstr("vistrel-viewer-show"));
    EXPECT_THAT(site("a.jpg.htm"), HasSubstr(".details{"));
    EXPECT_TRUE(readGalleryOptions(sitePath("test.options")).pictureDetails);
}

// The address is kept in the gallery's options file, which the next opening reads: a run
// refuses an address longer than a sitemap takes, which could also swell the file past what
// is read back, and a gallery it makes opens again with its address.
TEST_F(SharingRunTest, AGalleryOpensAgainWithTheAddressItWasMadeWith) {
    struct Case {
        const char* name;
        std::string address;
        bool accepted;
    };
    const std::string site = "https://example.org/";
    const Case cases[] = {
        {"long", site + std::string(1900, 'a') + "/", true},
        {"longer than a sitemap takes", site + std::string(2100, 'a') + "/", false},
        {"longer than an options file holds", site + std::string(70000, 'a') + "/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_settings.setBaseUrl(c.address);
        RunOutcome outcome{};
        try {
            outcome = runWith();
        } catch (const SettingsError&) {
            EXPECT_FALSE(c.accepted);
            continue;
        }
        EXPECT_TRUE(c.accepted);
        ASSERT_EQ(outcome, RunOutcome::Finished);
        GenerationSettings reopened;
        reopened.applyStartupDefaults(m_dir.str("app"));
        ASSERT_NO_THROW(openProject(m_dir.str("site"), "test.pdx", reopened));
        EXPECT_EQ(reopened.baseUrl(), c.address);
    }
}

struct AddressCase {
    const char* address;
    bool accepted;
};

TEST(SiteAddress, OnlyAnAbsoluteWebAddressIsAGallerysAddress) {
    const AddressCase cases[] = {
        {"https://example.org/photos/", true},
        {"http://example.org", true},
        {"HTTPS://Example.org:8443/a%20b", true},
        {"ftp://example.org/", false},
        {"example.org/photos", false},
        {"/srv/www/photos", false},
        {"https://", false},
        {"https:///photos", false},
        {"https://user:secret@example.org/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"><script>", false},
        {"https://example.org/?page=1", false},
        {"https://example.org/#top", false},
        {"https://ex\xC3\xA4mple.org/", false},
        {"", false},
        // Refused by the address's own grammar, or a port no server has.
        {"https://e.org/%zz/", false},
        {"https://e.org/a%2", false},
        {"https://e.org:99999/", false},
        {"https://e.org:0/", false},
        {"https://e.org:65535/", true},
        {"https://e.org:/", true},
        {"https://[::1]:8080/g/", true},
        {"https://[::1/", false},
        {"https://e.org/a%7Eb/", true},
    };
    for (const AddressCase& c : cases) {
        EXPECT_EQ(siteAddressProblem(c.address).empty(), c.accepted) << c.address;
    }
    EXPECT_EQ(siteFolderAddress("https://example.org/photos"), "https://example.org/photos/");
    EXPECT_EQ(siteFileAddress("https://example.org/", "Trip 2024/x#1.jpg.htm"),
              "https://example.org/Trip%202024/x%231.jpg.htm");
}

} // namespace
} // namespace vistrel
