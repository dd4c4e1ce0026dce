// Web-ready runs with the libvips picture maker: the pages offer each copy by its true width,
// and a change of format replaces the copies without leaving the old ones behind.

#include "common/gallery_files.h"
#include "common/html_text.h"
#include "fake_picture_processor.h"
#include "make/picture_processor.h"
#include "make/web_copies.h"
#include "render/web/web_image_sources.h"
#include "render/web/web_page_style.h"
#include "render/web/web_theme.h"
#include "run_fixture.h"

#include <map>
#include <regex>
#include <vips/vips8>

namespace vistrel {
namespace {

using namespace test;
using vips::VImage;
namespace fs = std::filesystem;

using Attributes = std::map<std::string, std::string>;

std::vector<Attributes> imagesOf(const std::string& page) {
    static const std::regex tag(R"(<img\b([^>]*)>)");
    static const std::regex attribute(R"re(([a-z-]+)="([^"]*)")re");
    std::vector<Attributes> images;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), tag);
         it != std::sregex_iterator(); ++it) {
        Attributes attributes;
        const std::string inside = (*it)[1];
        for (auto at = std::sregex_iterator(inside.begin(), inside.end(), attribute);
             at != std::sregex_iterator(); ++at) {
            attributes[(*at)[1]] = (*at)[2];
        }
        images.push_back(attributes);
    }
    return images;
}

struct Candidate {
    std::string file;
    int width = 0;
};

// "a.webp 367w, b.webp 734w"; a candidate without a width descriptor fails the test.
std::vector<Candidate> candidatesOf(const std::string& srcset) {
    std::vector<Candidate> candidates;
    static const std::regex candidate(R"(\s*([^\s,]+)\s+(\d+)w\s*(,|$))");
    std::size_t parsed = 0;
    for (auto it = std::sregex_iterator(srcset.begin(), srcset.end(), candidate);
         it != std::sregex_iterator(); ++it) {
        EXPECT_EQ(static_cast<std::size_t>(it->position()), parsed) << srcset;
        parsed = static_cast<std::size_t>(it->position() + it->length());
        candidates.push_back({decodeUrlName((*it)[1].str()), std::stoi((*it)[2])});
    }
    EXPECT_EQ(parsed, srcset.size()) << "not all width candidates: " << srcset;
    return candidates;
}

class WebSizesRunTest : public RunFixture {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("vistrel_core_tests"), 0); }

    WebSizesRunTest() {
        m_settings.setWebReady(true);
        m_settings.setPictureKind(ImageKind::All);
        m_settings.setPicturesPerPage(PageLayout::Six);
        const auto source = [&](const char* name) { return m_dir.str("src/" + std::string(name)); };
        // A wide photo with a narrower copy, a tall one as narrow as the narrowest width, a
        // see-through picture and an animation, both wider than it.
        VImage::black(2000, 1200, VImage::option()->set("bands", 3))
            .jpegsave(source("wide.jpg").c_str());
        VImage::black(1000, 2000, VImage::option()->set("bands", 3))
            .jpegsave(source("tall.jpg").c_str());
        VImage clear = VImage::black(1800, 900, VImage::option()->set("bands", 4)).copy_memory();
        clear.draw_rect({0, 0, 255, 255}, 900, 0, 900, 900, VImage::option()->set("fill", true));
        clear.pngsave(source("clear.png").c_str());
        VImage strip = VImage::black(1000, 1500, VImage::option()->set("bands", 3)).copy_memory();
        strip.draw_rect({255, 255, 255}, 0, 600, 300, 300, VImage::option()->set("fill", true));
        strip.set("page-height", 500);
        strip.set("delay", std::vector<int>(3, 100));
        strip.gifsave(source("moving.gif").c_str());
    }

    void generate() {
        GalleryRun run(m_settings, m_host, m_dir.str("app"));
        run.setPictureProcessor(makeVipsPictureProcessor(2));
        run.setMetadataReader(std::make_unique<PlainMetadataReader>());
        ASSERT_EQ(run.run(), RunOutcome::Finished);
        m_settings.applyRunReport(run.report());
    }

    int widthOf(const std::string& file) const {
        return VImage::new_from_file(sitePath(file).c_str()).width();
    }

    // The copies in the gallery's copy folders.
    std::vector<std::string> copies() const {
        std::vector<std::string> names;
        for (const char* folder : {galleryFiles::kDisplayFolder, galleryFiles::kThumbFolder,
                                   galleryFiles::kThumb2xFolder}) {
            for (const std::string& name : fileNames(m_dir.path() / "site" / folder)) {
                names.push_back(std::string(folder) + "/" + name);
            }
        }
        return names;
    }
};

TEST_F(WebSizesRunTest, PagesOfferEveryCopyByItsTrueWidth) {
    generate();
    int thumbnails = 0;
    int displays = 0;
    for (const std::string& page : fileNames(m_dir.path() / "site")) {
        if (!page.ends_with(".htm")) {
            continue;
        }
        for (const Attributes& image : imagesOf(site(page))) {
            if (!image.count("srcset")) {
                continue;
            }
            SCOPED_TRACE(page + ": " + image.at("src"));
            const std::vector<Candidate> candidates = candidatesOf(image.at("srcset"));
            ASSERT_GE(candidates.size(), 2U);
            for (const Candidate& candidate : candidates) {
                ASSERT_TRUE(siteHas(candidate.file)) << candidate.file;
                EXPECT_EQ(widthOf(candidate.file), candidate.width) << candidate.file;
            }
            ASSERT_TRUE(image.count("sizes"));
            std::smatch match;
            if (image.at("src").starts_with("web/")) {
                // A picture's page: the sizes end on the width it shows the picture at,
                // after conditions for the screens too narrow for it.
                static const std::regex sizes(
                    R"(((\([a-z-]+: [\d/]+(px)?\)( and \([a-z-]+: \d+px\))? calc\([^,]*\)), )*(\d+)px)");
                ASSERT_TRUE(std::regex_match(image.at("sizes"), match, sizes)) << image.at("sizes");
                EXPECT_EQ(match[5].str(), image.at("width"));
                ++displays;
                continue;
            }
            // A thumbnail in rows: as wide as a stretched row draws it on a phone and on a
            // wide screen, never less than its place before stretching.
            static const std::regex rows(R"(\(max-width: 599px\) (\d+)px, (\d+)px)");
            ASSERT_TRUE(std::regex_match(image.at("sizes"), match, rows)) << image.at("sizes");
            EXPECT_LE(std::stoi(match[1]), kWebPhoneWidth);
            // Rows are three fifths of the thumbnail's box high.
            EXPECT_GE(std::stoi(match[2]), std::stoi(image.at("width")) * 3 / 5);
            ++thumbnails;
        }
    }
    // Every thumbnail on the album's page, and the pages of all pictures but the tall one.
    EXPECT_EQ(thumbnails, 4);
    EXPECT_EQ(displays, 3);

    // The viewer's list names the narrower copies by their widths too.
    const std::string album = site(galleryFiles::albumScript("test"));
    static const std::regex entry(R"re(\{"src":"([^"]+)","w":(\d+)\})re");
    int listed = 0;
    for (auto it = std::sregex_iterator(album.begin(), album.end(), entry);
         it != std::sregex_iterator(); ++it, ++listed) {
        EXPECT_EQ(widthOf(decodeUrlName((*it)[1].str())), std::stoi((*it)[2]));
    }
    EXPECT_EQ(listed, 3); // the 800 of all but the tall photo, already as narrow
}

TEST_F(WebSizesRunTest, TheSizesFollowTheStyleSheetsMeasures) {
    const std::string css = test::testTheme().style;
    for (const std::string& rule :
         {"body{margin:0;padding:" + std::to_string(kWebBodyPadding) + "px",
          ".grid{display:grid;gap:" + std::to_string(kWebGridGap) + "px",
          "figure{margin:0;padding:" + std::to_string(kWebCellPadding) + "px",
          "@media (max-width:" + std::to_string(kWebPhoneWidth - 1) + "px)",
          ".grid.albums{margin-bottom:1em;grid-template-columns:repeat(auto-fill,minmax(min(100%," +
              std::to_string(kWebCardWidth) + "px),1fr))}",
          ".rows figure{flex:var(--r) 1 calc(var(--r) * var(--row));max-width:calc(var(--r) * "
          "var(--row) * " +
              std::string(kWebRowStretch == 1.6 ? "1.6" : "?") + ")"}) {
        EXPECT_NE(css.find(rule), std::string::npos) << rule;
    }
}

struct FormatSwitch {
    WebFormat from;
    WebFormat to;
    // The display copies' extensions after the switch: the photos', the see-through
    // picture's and the animation's.
    const char* photo;
    const char* clear;
    const char* moving;
};

TEST_F(WebSizesRunTest, AFormatSwitchReplacesTheCopiesAndLeavesNoOldOneBehind) {
    const FormatSwitch switches[] = {
        {WebFormat::Jpeg, WebFormat::Webp, ".webp", ".webp", ".webp"},
        {WebFormat::Webp, WebFormat::Avif, ".avif", ".avif", ".gif"},
        {WebFormat::Avif, WebFormat::Jpeg, ".jpg", ".png", ".gif"},
    };
    m_settings.setWebFormat(switches[0].from);
    generate();
    for (const FormatSwitch& change : switches) {
        SCOPED_TRACE(std::to_string(static_cast<int>(change.to)));
        m_settings.setWebFormat(change.to);
        generate();
        // Pictures numbered by name: clear, moving, tall, wide.
        std::vector<std::string> expected = {
            std::string("web/test0001") + change.clear,
            std::string("web/test0001-800") + change.clear,
            std::string("web/test0002") + change.moving,
            std::string("web/test0002-800") + change.moving,
            std::string("web/test0003") + change.photo,
            std::string("web/test0004") + change.photo,
            std::string("web/test0004-800") + change.photo,
        };
        for (const char* folder : {"thumbs/", "thumbs2x/"}) {
            for (const char* stem : {"test0001", "test0002", "test0003", "test0004"}) {
                expected.push_back(std::string(folder) + stem + ".webp");
            }
        }
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> after = copies();
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, expected);
        EXPECT_EQ(brokenLocalLinks(m_dir.path() / "site"), std::vector<std::string>{});
        EXPECT_NE(site(galleryFiles::copiesCache("test")).find(copyRecipe(change.to)),
                  std::string::npos);

        // The same format again makes nothing anew.
        std::map<std::string, fs::file_time_type> times;
        for (const std::string& copy : after) {
            times[copy] = fs::last_write_time(sitePath(copy));
        }
        generate();
        for (const std::string& copy : after) {
            EXPECT_EQ(fs::last_write_time(sitePath(copy)), times[copy]) << copy;
        }
    }
}

} // namespace
} // namespace vistrel
