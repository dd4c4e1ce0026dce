/*
 * Checks the word catalogs behind page text. parseWebCatalog reads key = text lines, and
 * pluralForm picks a form by language and number. WebWords::load finds each word in the theme's
 * catalog, then in the shipped one, then in English. The tests also hold every shipped catalog to
 * the English keys, check placeholders and dates, confirm catalog text is escaped once on pages
 * and in the viewer's JSON, and expect unknown languages and words to be refused. OwnTheme sets up
 * a throwaway application folder and theme to exercise that lookup order.
 */
#include "common/run_error.h"
#include "render/web/web_picture_page.h"
#include "render/web/web_theme.h"
#include "render/web/web_words.h"
#include "test_support.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace vistrel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::vector<std::string> kShipped = {"en", "de", "fr", "es", "it", "nl", "pt", "pl"};

// The catalog of a shipped language, as its file holds it.
WebCatalog shippedCatalog(const std::string& language) {
    // Binary mode hands the text over unchanged, carriage returns included, and the path becomes
    // the name that errors report.
    const fs::path path = test::shippedDataFolder() / "themes/classic/words" / (language + ".txt");
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return parseWebCatalog(text, path.string());
}

TEST(WebCatalog, ReadsKeysAndTextsPassingOverCommentsAndBlankLines) {
    // Comments start with # even when indented, whitespace-only lines are skipped, and a CRLF
    // ending loses its carriage return. Text after the first = is trimmed at both ends, so "sum =
    // a = b + c  " gives "a = b + c". An empty text is kept, and a key may hold a dot.
    const WebCatalog catalog =
        parseWebCatalog("# a comment = not a word\n\n  \t\nlanguage = Deutsch\r\n"
                        "sum =  a = b + c  \n  # indented comment\nempty =\nscript.close=Zu\n",
                        "de.txt");
    // std::less<> makes this the same map type as catalog.words, which the comparison needs.
    const std::map<std::string, std::string, std::less<>> expected = {
        {"language", "Deutsch"}, {"sum", "a = b + c"}, {"empty", ""}, {"script.close", "Zu"}};
    EXPECT_EQ(catalog.words, expected);
    EXPECT_EQ(catalog.file, "de.txt");
}

TEST(WebCatalog, RefusesALineThatIsNoWordNamingTheFileAndLine) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"no equals sign", "line 3"},
        {"= no key", "line 3"},
        {"two words = key has a space", "line 3"},
        {"k\xC3 = not UTF-8", "line 3"},
        {"bell = \x07", "line 3"},
        {"<b> = markup as a key", "line 3"},
    };
    for (const auto& [line, where] : bad) {
        SCOPED_TRACE(line);
        try {
            parseWebCatalog("# words\nok = fine\n" + line + "\nlater = fine\n", "mine/de.txt");
            FAIL() << "read";
        } catch (const RunError& error) {
            EXPECT_EQ(error.file(), "mine/de.txt");
            EXPECT_THAT(error.what(), HasSubstr(where));
        }
    }
}

TEST(WebWords, PluralFormsFollowEachLanguagesRule) {
    using F = PluralForm;
    const std::vector<long long> numbers = {0, 1, 2, 5, 22, 25};
    const std::map<std::string, std::vector<F>> expected = {
        {"en", {F::Other, F::One, F::Other, F::Other, F::Other, F::Other}},
        {"de", {F::Other, F::One, F::Other, F::Other, F::Other, F::Other}},
        // French counts nothing as one, like one.
        {"fr", {F::One, F::One, F::Other, F::Other, F::Other, F::Other}},
        {"pl", {F::Many, F::One, F::Few, F::Many, F::Few, F::Many}},
    };
    for (const auto& [language, forms] : expected) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(pluralForm(language, numbers[i]), forms[i]) << language << " " << numbers[i];
        }
    }
    // Polish teens are many, whatever their last digit; a region leaves the rule as it is.
    EXPECT_EQ(pluralForm("pl", 12), F::Many);
    EXPECT_EQ(pluralForm("pl", 114), F::Many);
    EXPECT_EQ(pluralForm("pl", 102), F::Few);
    EXPECT_EQ(pluralForm("pt-BR", 0), F::One);
    // French is expected to give Many for two million.
    EXPECT_EQ(pluralForm("fr", 2000000), F::Many);

    const WebWords& polish = test::testWords("pl");
    // The Polish catalog holds all three forms, so 1, 22 and 25 each take a different word.
    EXPECT_EQ(polish.count("pictures", 1), "1 zdjęcie");
    EXPECT_EQ(polish.count("pictures", 22), "22 zdjęcia");
    EXPECT_EQ(polish.count("pictures", 25), "25 zdjęć");
    // A form a catalog has not is its other one.
    EXPECT_EQ(test::testWords("de").count("pictures", 1000000), "1000000 Bilder");
    // French zero takes the one form, so the word stays singular.
    EXPECT_EQ(test::testWords("fr").count("pictures", 0), "0 photo");
}

TEST(WebWords, EveryShippedCatalogHoldsEveryEnglishWord) {
    const WebCatalog english = shippedCatalog("en");
    // What the viewer reads from window.vistrelWords.
    for (const char* key :
         {"viewer", "previous", "next", "slideshow", "full-screen", "download", "download-original",
          "close", "position", "zoom-in", "zoom-out", "pace", "details"}) {
        EXPECT_TRUE(english.words.count("script." + std::string(key))) << key;
    }
    // Every English key must exist in each shipped catalog, each catalog must set dir to ltr, and
    // the loaded words must report the code they were loaded for.
    for (const std::string& language : kShipped) {
        SCOPED_TRACE(language);
        const WebCatalog catalog = shippedCatalog(language);
        for (const auto& [key, text] : english.words) {
            EXPECT_TRUE(catalog.words.count(key)) << key;
        }
        EXPECT_EQ(catalog.words.at("dir"), "ltr");
        EXPECT_EQ(test::testWords(language).language(), language);
    }
    // Sorting a copy of kShipped checks the order of the result as well as its contents.
    EXPECT_EQ(webLanguages("classic", test::shippedDataFolder().string()), [] {
        std::vector<std::string> sorted = kShipped;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }());
}

TEST(WebWords, FillsPlaceholdersAndWritesDatesAsTheLanguageDoes) {
    const WebWords& german = test::testWords("de");
    EXPECT_EQ(german.text("script.position", {{"n", "3"}, {"count", "12"}}), "3 von 12");
    // A value is never read for placeholders; one not given stays.
    EXPECT_EQ(german.text("picture-position", {{"n", "{count}"}}), "Bild {count} von {count}");
    // Each language sets its own order, month words and separators. Single-digit hours and minutes
    // are zero-padded, so 9 and 5 give 09:05.
    EXPECT_EQ(german.dateTime(2024, 6, 1, 14, 3), "1. Juni 2024, 14:03");
    EXPECT_EQ(test::testWords("en").dateTime(2024, 6, 1, 14, 3), "2024-06-01 14:03");
    EXPECT_EQ(test::testWords("pl").dateTime(2024, 6, 1, 9, 5), "1 czerwca 2024, 09:05");
    EXPECT_EQ(test::testWords("fr").dateTime(2024, 12, 31, 23, 59), "31 décembre 2024 à 23:59");
}

// An application folder whose shipped German lacks a word, and a theme of one's own with
// German words of its own.
struct OwnTheme {
    // Members are initialised in declaration order, so dir must come first: app and theme are
    // paths inside it.
    test::TempDir dir;
    std::string app = dir.str("app");
    std::string theme = dir.str("mine");

    // Copies the shipped data, drops each German line whose key begins with next-picture, and
    // writes the given text as the theme's German catalog.
    OwnTheme(const std::string& ownGerman) {
        test::makeAppFolder(app);
        const fs::path german = fs::path(app) / "themes/classic/words/de.txt";
        std::ifstream in(german);
        std::string text;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("next-picture", 0) != 0) {
                text += line + "\n";
            }
        }
        test::writeFile(german, text);
        test::writeFile(fs::path(theme) / "words/de.txt", ownGerman);
    }
};

TEST(WebWords, AWordComesFromTheThemeThenTheShippedCatalogThenEnglish) {
    const OwnTheme own("download = Laden\n");
    // download comes from the theme, script.close from the shipped German, and next-picture from
    // English because German lost it. Deutsch comes from the shipped German, as the theme's file
    // sets no language key.
    const WebWords words = WebWords::load("de", own.theme, own.app);
    EXPECT_EQ(words.text("download"), "Laden");
    EXPECT_EQ(words.text("script.close"), "Schließen");
    EXPECT_EQ(words.text("next-picture"), "Next picture");
    EXPECT_EQ(words.name(), "Deutsch");
    EXPECT_THROW(static_cast<void>(words.text("no-such-word")), RunError);
    // The theme's languages are its own and the shipped ones.
    test::writeFile(fs::path(own.theme) / "words/eo.txt", "language = Esperanto\n");
    // webLanguageNames pairs each code with its catalog's language text, including the theme's own
    // eo.
    const auto names = webLanguageNames(own.theme, own.app);
    EXPECT_NE(std::find(names.begin(), names.end(),
                        std::pair<std::string, std::string>("eo", "Esperanto")),
              names.end());
    // Esperanto holds only its name, so download and the direction come from English.
    const WebWords esperanto = WebWords::load("eo", own.theme, own.app);
    EXPECT_EQ(esperanto.text("download"), "Download");
    EXPECT_EQ(esperanto.direction(), "ltr");
}

TEST(WebWords, ALanguageWithoutACatalogIsAUsageErrorNamingTheLanguages) {
    const std::string data = test::shippedDataFolder().string();
    // Unknown codes, codes with path steps, upper case and a single letter are all refused as
    // SettingsError rather than RunError.
    for (const std::string language : {"xx", "../en", "de/../en", "EN", "d"}) {
        SCOPED_TRACE(language);
        try {
            static_cast<void>(WebWords::load(language, "classic", data));
            FAIL() << "loaded";
        } catch (const SettingsError& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"" + language + "\""));
            EXPECT_THAT(error.what(), HasSubstr("de (Deutsch)"));
            EXPECT_THAT(error.what(), HasSubstr("pl (Polski)"));
        }
    }
}

TEST(WebWords, MarkupInACatalogIsEscapedOnceOnThePageAndInTheScript) {
    // The theme's German puts markup, an ampersand and quotes in download, an apostrophe in
    // untitled, a script end tag in script.close, and rtl in dir.
    const OwnTheme own("download = <b>Save</b> & \"keep\"\nuntitled = Tom & Jerry's\n"
                       "script.close = </script><script>alert(1)\ndir = rtl\n");
    const WebWords words = WebWords::load("de", own.theme, own.app);
    const WebTheme theme = loadWebTheme(own.theme, own.app);
    WebPicture picture;
    picture.display = "web/a.jpg";
    picture.page = "a.jpg.htm";
    picture.name = "a.jpg";
    WebPageInfo info;
    // An empty title makes the heading show the untitled word.
    info.titleHtml = "";
    info.theme = &theme;
    info.words = &words;
    info.albumScript = "album.js";
    const std::string page = webPicturePage(info, {picture}, 0);
    EXPECT_THAT(page, HasSubstr(">&lt;b&gt;Save&lt;/b&gt; &amp; &quot;keep&quot;</a>"));
    EXPECT_THAT(page, HasSubstr("<h1>Tom &amp; Jerry&#39;s</h1>"));
    EXPECT_THAT(page, HasSubstr("<html lang=\"de\" dir=\"rtl\">"));
    EXPECT_THAT(page, Not(HasSubstr("&amp;lt;")));

    const std::string json = words.scriptWordsJson();
    EXPECT_THAT(json, HasSubstr("\"close\":\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\""));
    EXPECT_THAT(json, Not(HasSubstr("<")));
}

TEST(WebWords, ATemplateNamesOnlyWordsThereAreAndOnlyWhereItsKindTakesThem) {
    test::TempDir dir;
    const std::string data = test::shippedDataFolder().string();
    // The theme folder is dir itself. {{w-name}} names a word, and no German word is called
    // no-such-word.
    test::writeFile(dir.path() / "page.html", "<html lang=\"{{lang}}\">{{w-no-such-word}}");
    const WebTheme theme = loadWebTheme(dir.str(), data);
    try {
        checkThemeWords(theme, test::testWords("de"));
        FAIL() << "an unknown word passed";
    } catch (const RunError& error) {
        EXPECT_EQ(error.file(), dir.str("page.html"));
        EXPECT_THAT(error.what(), HasSubstr("{{w-no-such-word}}"));
    }
    test::writeFile(dir.path() / "page.html", "<html lang=\"{{lang}}\">{{w-untitled}}");
    EXPECT_NO_THROW(checkThemeWords(loadWebTheme(dir.str(), data), test::testWords("de")));
    // A thumbnail names its words as any other kind does.
    test::writeFile(dir.path() / "thumbnail.html", "{{w-video}}");
    EXPECT_NO_THROW(checkThemeWords(loadWebTheme(dir.str(), data), test::testWords("de")));
}

} // namespace
} // namespace vistrel
