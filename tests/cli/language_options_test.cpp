// The language of web-ready pages from the command line: a German gallery's words, dates and
// scripts' words, what regenerate keeps, a language the theme has no words for, and classic
// galleries, on which the option has no effect.

#include "batch_command.h"
#include "batch_fixture.h"
#include "tagged_pictures.h"

#include <gmock/gmock.h>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class LanguageTest : public BatchFixture {
protected:
    LanguageTest() {
        addBuiltModules({"vistrel_metadata.so", "vistrel_pictures.so"});
        fs::create_directories(m_source);
        makeTaggedJpeg(m_source / "alpen.jpg",
                       {"set Exif.Image.Model Canon EOS R5", "set Exif.Photo.FocalLength 24/1",
                        "set Exif.Photo.FocalLengthIn35mmFilm 36",
                        "set Exif.Photo.DateTimeOriginal 2024:06:01 14:03:22"},
                       64, 48);
        makeTaggedJpeg(m_source / "see.jpg", {}, 48, 64);
    }

    int generate(std::vector<std::string> options) {
        std::vector<std::string> arguments = {"generate",     "--source", m_source.string(),
                                              "--keep-names", "--title",  ""};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return run(arguments);
    }
    int regenerate(std::vector<std::string> options) {
        options.insert(options.begin(), {"regenerate", (testweb() / "test.pdx").string()});
        return run(options);
    }
    std::string page(const std::string& name) const { return readFile(testweb() / name); }

    fs::path m_source = m_dir.path() / "shots";
};

TEST_F(LanguageTest, AGermanGalleryShowsGermanWordsAndRegenerateKeepsThem) {
    ASSERT_EQ(generate({"--web-ready", "--details", "--language", "de"}), 0) << m_err.str();
    const std::string picture = page("alpen.jpg.htm");
    EXPECT_THAT(picture, HasSubstr("<html lang=\"de\" dir=\"ltr\">"));
    EXPECT_THAT(picture, HasSubstr("<h1>Bildergalerie</h1>"));
    EXPECT_THAT(picture, HasSubstr("<p class=\"sub\">Bild 1 von 2</p>"));
    EXPECT_THAT(picture, HasSubstr("<nav aria-label=\"Seiten\">"));
    EXPECT_THAT(picture, HasSubstr("Zurück zum Album</a>"));
    EXPECT_THAT(picture, HasSubstr(">Nächstes Bild<"));
    EXPECT_THAT(picture, HasSubstr(" download>Herunterladen</a>"));
    EXPECT_THAT(picture, HasSubstr("<dt>Kamera</dt><dd>Canon EOS R5</dd><dt>Brennweite</dt>"
                                   "<dd>24 mm (Kleinbild&#xE4;quivalent: 36 mm)</dd>"));
    EXPECT_THAT(picture, HasSubstr("<dt>Aufgenommen</dt><dd>1. Juni 2024, 14:03</dd>"));
    EXPECT_THAT(picture, Not(HasSubstr("Download")));
    // The viewer's and the details' words, before their scripts.
    const std::string gallery = page("test0.htm");
    const std::size_t words = gallery.find("<script>window.vistrelWords = {");
    ASSERT_NE(words, std::string::npos);
    EXPECT_LT(words, gallery.find("vistrelAlbum || []"));
    EXPECT_THAT(gallery, HasSubstr("\"slideshow\":\"Diashow\""));
    EXPECT_THAT(gallery, HasSubstr("\"position\":\"{n} von {count}\""));
    EXPECT_THAT(page("testalbum.js"), HasSubstr("[\"Aufgenommen\",\"1. Juni 2024, 14:03\"]"));
    EXPECT_THAT(page("test.options"), HasSubstr("\nlanguage=de\n"));

    ASSERT_EQ(regenerate({"--per-page", "6"}), 0) << m_err.str();
    EXPECT_THAT(page("see.jpg.htm"), HasSubstr("<html lang=\"de\" dir=\"ltr\">"));
    EXPECT_THAT(page("see.jpg.htm"), HasSubstr(">Vorheriges Bild<"));
    ASSERT_EQ(regenerate({"--language", "pl"}), 0) << m_err.str();
    EXPECT_THAT(page("see.jpg.htm"), HasSubstr(" download>Pobierz</a>"));
    EXPECT_THAT(page("test.options"), HasSubstr("\nlanguage=pl\n"));
}

TEST_F(LanguageTest, EnglishIsTheDefaultAndLeavesTheOptionsFileAsItWas) {
    ASSERT_EQ(generate({"--web-ready"}), 0) << m_err.str();
    EXPECT_THAT(page("alpen.jpg.htm"), HasSubstr("<html lang=\"en\" dir=\"ltr\">"));
    EXPECT_THAT(page("alpen.jpg.htm"), HasSubstr(" download>Download</a>"));
    EXPECT_THAT(page("alpen.jpg.htm"), HasSubstr("<h1>Picture gallery</h1>"));
    EXPECT_THAT(page("test.options"), Not(HasSubstr("language")));
}

TEST_F(LanguageTest, ALanguageWithoutWordsIsAUsageErrorNamingTheLanguages) {
    for (const std::string language : {"xx", "../en", ""}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(generate({"--web-ready", "--language", language}), BatchCommand::kUsage);
        EXPECT_THAT(m_err.str(), HasSubstr("The languages are: de (Deutsch), en (English)"));
        EXPECT_FALSE(fs::exists(testweb() / "test.pdx"));
    }
    ASSERT_EQ(generate({"--web-ready", "--language", "fr"}), 0) << m_err.str();
    const auto before = snapshot(testweb());
    EXPECT_EQ(regenerate({"--language", "xx"}), BatchCommand::kUsage);
    EXPECT_THAT(m_err.str(), HasSubstr("pl (Polski)"));
    EXPECT_EQ(snapshot(testweb()), before);
}

TEST_F(LanguageTest, AClassicGalleryIsTheSameByteForByteInAnyLanguage) {
    ASSERT_EQ(generate({}), 0) << m_err.str();
    const auto english = snapshot(testweb());
    fs::remove_all(testweb());
    ASSERT_EQ(generate({"--language", "de"}), 0) << m_err.str();
    EXPECT_EQ(snapshot(testweb()), english);
}

} // namespace
} // namespace vistrel
