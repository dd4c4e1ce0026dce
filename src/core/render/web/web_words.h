#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vistrel {

// The words web-ready pages and their scripts show, in the visitor's language.
//
// They are theme data: one catalog per language, `words/<code>.txt` in the theme's folder,
// UTF-8 lines `key = text` ('#' starts a comment line, blank lines are passed over, the text
// may hold '=' itself). Two keys say what the language is: `language`, its own name
// ("Deutsch"), and `dir`, `ltr` or `rtl`. A text may hold placeholders in braces ({n},
// {count}, {page}), filled by the code that uses it. A word that depends on a number has one
// key per plural form: `pictures.one`, `pictures.other`, and `pictures.few` and
// `pictures.many` where the language has them (Polish).
//
// A word missing from the theme's own catalog is taken from the shipped classic theme's
// catalog of the same language, then from English (the theme's own, then the shipped one).
//
// Using them from a renderer (info.words, a `const WebWords*`):
//   words.html("download")                               "Download", escaped for a page
//   words.html("position", {{"n", "3"}, {"count", "12"}}) "3 of 12"
//   words.countHtml("pictures", 12)                      "12 pictures" (plural form chosen)
//   words.text(...), words.count(...)                    the same as plain text (for JSON)
// Templates name a word as the part `{{w-KEY}}` ({{w-download}}), put in escaped.
//
// Keys of a long album's pages (shipped in every catalog): previous-page, next-page,
// page-position ("Page {page} of {count}") and page-where ("page {page} of {count}").

// A catalog read from one file: its words by key, and the file, for messages.
struct WebCatalog {
    std::map<std::string, std::string, std::less<>> words;
    std::string file;
};

// The catalog's text read; throws RunError naming file and the line of one that is not a
// comment, blank or `key = text` with a key of letters, digits, '.' and '-', or that is not
// UTF-8 text.
WebCatalog parseWebCatalog(std::string_view text, const std::string& file);

// The plural forms of the CLDR, as far as whole numbers use them.
enum class PluralForm { One, Few, Many, Other };

// The form a whole number takes in language ("de", "pl", "pt-BR": its first part counts):
// the CLDR rule for the languages that ship, and English's (one for 1, else other) for
// languages the program has no rule for.
PluralForm pluralForm(std::string_view language, long long number);
// "one", "few", "many", "other": the key's suffix.
const char* pluralSuffix(PluralForm form);

// Placeholders and their values: {{"n", "3"}, {"count", "12"}}.
using WordValues = std::vector<std::pair<std::string, std::string>>;

inline constexpr char kDefaultLanguage[] = "en";

class WebWords {
public:
    // The words of language in theme (a shipped theme's name, or the folder of one's own, as
    // loadWebTheme takes it). Throws SettingsError naming the languages there are when no
    // catalog has this one, RunError naming the file when a catalog cannot be read.
    static WebWords load(const std::string& language, const std::string& theme,
                         const std::string& appFolder);
    // From catalogs of language, the most wanted first (the theme's own, the shipped one,
    // then English).
    WebWords(std::string language, std::vector<WebCatalog> catalogs,
             std::vector<WebCatalog> english);

    // The code, for <html lang>.
    const std::string& language() const { return m_language; }
    // The language's own name ("Deutsch"); its code when no catalog of it names it.
    std::string name() const;
    // "ltr" or "rtl", for <html dir>.
    std::string direction() const;

    // Whether a catalog, or English, has key.
    bool has(std::string_view key) const;
    // key's text as plain text, placeholders filled in one pass (a value is never read for
    // placeholders); one it is not given stays as it is. Throws RunError when no catalog,
    // not even English, has key.
    std::string text(std::string_view key, const WordValues& values = {}) const;
    // The same, escaped as page text (& < > " and ' as references; UTF-8 kept); values are
    // plain text too, escaped with the rest, once.
    std::string html(std::string_view key, const WordValues& values = {}) const;
    // The form of key for number (key.one, key.few, key.many, else key.other), {count}
    // filled with it.
    std::string count(std::string_view key, long long number) const;
    std::string countHtml(std::string_view key, long long number) const;

    // A date and time as the language writes them: the catalog's `date`, with {year},
    // {month} and {day} (as numbers), {mm} and {dd} (two digits), {month-name}
    // (`month.1`...`month.12`), {hour} and {minute} (two digits).
    std::string dateTime(int year, int month, int day, int hour, int minute) const;

    // The words whose key starts with "script." (the prefix dropped), as one JSON object that
    // is safe inside a script element: what the pages' scripts show.
    std::string scriptWordsJson() const;

private:
    const std::string* find(std::string_view key) const;

    std::string m_language;
    std::vector<WebCatalog> m_catalogs;
    std::vector<WebCatalog> m_english;
};

// The codes of the languages theme has catalogs for, its own and the shipped ones, sorted.
std::vector<std::string> webLanguages(const std::string& theme, const std::string& appFolder);
// The same with each language's own name, for a list to choose from.
std::vector<std::pair<std::string, std::string>> webLanguageNames(const std::string& theme,
                                                                  const std::string& appFolder);

struct WebTheme;

// Throws RunError naming the template's file when one of theme's templates names a word
// ({{w-KEY}}) that words have not, not even in English: told before anything is written.
void checkThemeWords(const WebTheme& theme, const WebWords& words);

// Page text: & < > " ' as references, every other byte as it is.
std::string escapeWord(std::string_view text);

} // namespace vistrel
