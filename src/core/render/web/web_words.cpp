/*
 * Loads a theme's word catalogs for one language and answers the page renderers' lookups by key.
 * WebWords::load reads that language's catalog from the theme's own folder and then from the
 * shipped classic theme, and the same two for English, keeping them as two ordered layers. find
 * searches the language layer before English and returns the first hit. text fills {name}
 * placeholders in one pass on top of it, html escapes the result, count picks a plural key through
 * pluralForm, and scriptWordsJson gathers the script words of both layers. The free functions list
 * a theme's languages and check that its templates' words resolve.
 */
#include "render/web/web_words.h"

#include "collect/picture_metadata.h"
#include "common/path_helpers.h"
#include "common/regular_file.h"
#include "common/run_error.h"
#include "render/web/web_picture_page.h"
#include "render/web/web_theme.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace vistrel {

namespace {

// Far more than a catalog needs; a larger file is not one.
constexpr std::size_t kMaxCatalog = 256 * 1024;
constexpr std::size_t kMaxLanguageCode = 35;

// Strips only spaces, tabs and carriage returns at both ends, so a CRLF line loses its CR; a line
// of only those characters gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// Keys are non-empty runs of ASCII letters, digits, '.' and '-', such as pictures.one or month.12.
bool isKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-';
    });
}

// "de", "pt-BR", "sr-Latn": a code that is safe as a file name and as <html lang>.
bool isLanguageCode(std::string_view code) {
    // Rejects lengths outside 2 to kMaxLanguageCode, a dash at either end and two dashes in a row.
    if (code.size() < 2 || code.size() > kMaxLanguageCode || code.front() == '-' ||
        code.back() == '-' || code.find("--") != std::string_view::npos) {
        return false;
    }
    // Without a dash the whole code is the first part, which must be 2 or 3 lower-case letters:
    // "pt-BR" and "sr-Latn" pass with dash 2 and "deu" with 3, while "deut" and "PT-br" fail.
    const std::size_t dash = std::min(code.find('-'), code.size());
    return dash >= 2 && dash <= 3 &&
           std::all_of(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(dash),
                       [](char c) { return c >= 'a' && c <= 'z'; }) &&
           std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-';
           });
}

struct ThemeFolders {
    std::string own;     // empty for the classic theme itself
    std::string shipped; // the classic theme's
};

// An empty theme means the classic one. A theme containing '/' is a folder path used as given;
// otherwise it is a name under appFolder's themes. own is emptied when it equals the classic
// folder as text, so that folder is not read twice.
ThemeFolders themeFolders(const std::string& theme, const std::string& appFolder) {
    const std::string themes = joinPath(appFolder, "themes");
    const std::string name = theme.empty() ? kDefaultTheme : theme;
    const std::string own = name.find('/') != std::string::npos ? name : joinPath(themes, name);
    const std::string shipped = joinPath(themes, kDefaultTheme);
    return {own == shipped ? std::string() : own, shipped};
}

std::string catalogPath(const std::string& themeFolder, const std::string& language) {
    return joinPath(joinPath(themeFolder, "words"), language + ".txt");
}

// A theme's catalog of language; nothing when it has none.
std::vector<WebCatalog> readCatalog(const std::string& themeFolder, const std::string& language) {
    if (themeFolder.empty()) {
        return {};
    }
    const std::string path = catalogPath(themeFolder, language);
    std::error_code error;
    // symlink_status makes a dangling link count as present, so readRegularFile reports it; a
    // status that cannot be read counts as absent.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return {};
    }
    // As every theme file: a link is followed only inside the theme's folder.
    FileRead read = readRegularFile(path, kMaxCatalog, LinkPolicy::linksWithin(themeFolder));
    // A catalog that exists but cannot be read stops the load with the read's error for path
    // instead of being passed over.
    if (!read.bytes) {
        throw read.error(path);
    }
    return {parseWebCatalog(*read.bytes, path)};
}

void languagesIn(const std::string& themeFolder, std::set<std::string>& codes) {
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(joinPath(themeFolder, "words"), error)) {
        const std::filesystem::path name = entry.path().filename();
        if (name.extension() == ".txt" && isLanguageCode(name.stem().string())) {
            codes.insert(name.stem().string());
        }
    }
}

// Replaces each {name} that values names and does not rescan inserted values. An unknown {name}
// stays with its braces, and a '{' with no later '}' is copied with the rest. "{n} of {count}"
// with n=3 and count=12 gives "3 of 12".
std::string filled(std::string_view text, const WordValues& values) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        if (close == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // When a name appears twice in values, the first pair wins.
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const auto& pair) { return pair.first == name; });
        out += value == values.end() ? text.substr(open, close + 1 - open) : value->second;
        at = close + 1;
    }
    return out;
}

// Pads only 0 to 9: 7 gives "07", while 12 stays "12".
std::string twoDigits(int value) {
    return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

// Every byte but these five is copied unchanged, each byte of a UTF-8 sequence included.
std::string escapeWord(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

WebCatalog parseWebCatalog(std::string_view text, const std::string& file) {
    WebCatalog catalog;
    catalog.file = file;
    std::size_t start = 0;
    // Every line is counted, blank and comment ones too, so a message names the file's real line.
    int lineNumber = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = trimmed(text.substr(start, end - start));
        // After the last line, start passes the end, so a trailing newline adds no empty line.
        start = end + 1;
        ++lineNumber;
        // Only a '#' as the first non-blank character makes a comment; a later one belongs to the
        // text.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The first '=' splits key from text, so "a = b = c" gives key a and text "b = c".
        const std::size_t equals = line.find('=');
        const std::string key = trimmed(line.substr(0, std::min(equals, line.size())));
        // Any control byte but tab, or DEL, rejects the line, as does a line that utf8FromUnknown
        // would change.
        const bool control = std::any_of(line.begin(), line.end(), [](char c) {
            return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
        });
        if (equals == std::string::npos || !isKey(key) || control ||
            utf8FromUnknown(line) != line) {
            const std::string problem =
                "line " + std::to_string(lineNumber) + " is not a comment or `key = text` in UTF-8";
            throw RunError("The words file \"" + file + "\" cannot be read: " + problem + ".", file,
                           problem);
        }
        // A repeated key overwrites the earlier text, and "key =" stores an empty one.
        catalog.words[key] = trimmed(line.substr(equals + 1));
    }
    return catalog;
}

// Only the part before the first dash counts, so "pt-BR" follows "pt"; a negative number takes the
// form of its absolute value.
PluralForm pluralForm(std::string_view language, long long number) {
    const std::string_view base = language.substr(0, language.find('-'));
    const long long n = number < 0 ? -number : number;
    if (base == "pl") {
        if (n == 1) {
            return PluralForm::One;
        }
        // Polish: a last digit 2 to 4 gives Few unless the last two digits are 12 to 14, and all
        // else is Many. So 22 is Few, while 0, 5 and 112 are Many.
        const long long last = n % 10;
        const long long lastTwo = n % 100;
        return last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? PluralForm::Few
                                                                        : PluralForm::Many;
    }
    // French and Portuguese count 0 with 1; they and the other Romance languages say
    // "de" after a round million ("1 000 000 de photos"), which a catalog may give as .many.
    const bool romance = base == "fr" || base == "pt" || base == "es" || base == "it";
    // French and Portuguese make 0 One as well; Spanish 0 is Other.
    if ((base == "fr" || base == "pt") && n <= 1) {
        return PluralForm::One;
    }
    if (n == 1) {
        return PluralForm::One;
    }
    // A Romance non-zero multiple of a million is Many (es 2000000); every other number is Other.
    return romance && n != 0 && n % 1000000 == 0 ? PluralForm::Many : PluralForm::Other;
}

const char* pluralSuffix(PluralForm form) {
    switch (form) {
    case PluralForm::One:
        return "one";
    case PluralForm::Few:
        return "few";
    case PluralForm::Many:
        return "many";
    case PluralForm::Other:
        break;
    }
    return "other";
}

WebWords::WebWords(std::string language, std::vector<WebCatalog> catalogs,
                   std::vector<WebCatalog> english)
    : m_language(std::move(language)), m_catalogs(std::move(catalogs)),
      m_english(std::move(english)) {}

WebWords WebWords::load(const std::string& language, const std::string& theme,
                        const std::string& appFolder) {
    const ThemeFolders folders = themeFolders(theme, appFolder);
    const std::string& code = language;
    std::vector<WebCatalog> catalogs;
    // A malformed code never becomes part of a path; it leaves catalogs empty and ends with the
    // error below.
    if (isLanguageCode(code)) {
        // Own is stored before shipped, so a theme's word overrides the classic one.
        catalogs = readCatalog(folders.own, code);
        for (WebCatalog& shipped : readCatalog(folders.shipped, code)) {
            catalogs.push_back(std::move(shipped));
        }
    }
    if (catalogs.empty()) {
        std::string known;
        for (const auto& [other, name] : webLanguageNames(theme, appFolder)) {
            known += (known.empty() ? "" : ", ") + other + " (" + name + ")";
        }
        throw SettingsError("There are no words for the language \"" + code +
                            "\" in the theme. The languages are: " + known + ".");
    }
    // English is read even when language is "en", which puts the same catalogs in both layers.
    std::vector<WebCatalog> english = readCatalog(folders.own, kDefaultLanguage);
    for (WebCatalog& shipped : readCatalog(folders.shipped, kDefaultLanguage)) {
        english.push_back(std::move(shipped));
    }
    return WebWords(code, std::move(catalogs), std::move(english));
}

const std::string* WebWords::find(std::string_view key) const {
    // Searches the language layer before English, each in stored order: own beats shipped, and any
    // language beats English.
    for (const auto* layers : {&m_catalogs, &m_english}) {
        for (const WebCatalog& catalog : *layers) {
            if (const auto found = catalog.words.find(key); found != catalog.words.end()) {
                return &found->second;
            }
        }
    }
    return nullptr;
}

std::string WebWords::name() const {
    // The name and direction are the language's own, never English's.
    for (const WebCatalog& catalog : m_catalogs) {
        if (const auto found = catalog.words.find("language"); found != catalog.words.end()) {
            return found->second;
        }
    }
    return m_language;
}

std::string WebWords::direction() const {
    for (const WebCatalog& catalog : m_catalogs) {
        if (const auto found = catalog.words.find("dir"); found != catalog.words.end()) {
            // Any value but exactly "rtl" gives "ltr".
            return found->second == "rtl" ? "rtl" : "ltr";
        }
    }
    return "ltr";
}

bool WebWords::has(std::string_view key) const {
    return find(key) != nullptr;
}

std::string WebWords::text(std::string_view key, const WordValues& values) const {
    const std::string* found = find(key);
    if (found == nullptr) {
        // Names the last English catalog (the shipped one when it was read), or no file when there
        // is no English.
        const std::string file = m_english.empty() ? std::string() : m_english.back().file;
        throw RunError("The theme's words have no \"" + std::string(key) +
                           "\", and neither has English.",
                       file, "a word is missing");
    }
    return filled(*found, values);
}

std::string WebWords::html(std::string_view key, const WordValues& values) const {
    return escapeWord(text(key, values));
}

std::string WebWords::count(std::string_view key, long long number) const {
    const std::string base(key);
    // The form key is tried in both layers, then key.other. Polish 3 asks for pictures.few and,
    // without it, pictures.other; a missing .other throws from text.
    const std::string form = base + "." + pluralSuffix(pluralForm(m_language, number));
    const WordValues values = {{"count", std::to_string(number)}};
    return has(form) ? text(form, values) : text(base + ".other", values);
}

std::string WebWords::countHtml(std::string_view key, long long number) const {
    return escapeWord(count(key, number));
}

std::string WebWords::dateTime(int year, int month, int day, int hour, int minute) const {
    // month-name is month.N when a catalog has it, else the two-digit month, so March without
    // month.3 shows "03".
    const std::string monthKey = "month." + std::to_string(month);
    return text("date", {{"year", std::to_string(year)},
                         {"month", std::to_string(month)},
                         {"day", std::to_string(day)},
                         {"mm", twoDigits(month)},
                         {"dd", twoDigits(day)},
                         {"month-name", has(monthKey) ? text(monthKey) : twoDigits(month)},
                         {"hour", twoDigits(hour)},
                         {"minute", twoDigits(minute)}});
}

std::string WebWords::scriptWordsJson() const {
    constexpr std::string_view prefix = "script.";
    std::set<std::string, std::less<>> keys;
    for (const auto* layers : {&m_catalogs, &m_english}) {
        for (const WebCatalog& catalog : *layers) {
            for (const auto& [key, text] : catalog.words) {
                // A bare "script." is left out; the set sorts the keys and merges those both
                // layers have.
                if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0) {
                    keys.insert(key);
                }
            }
        }
    }
    std::string json = "{";
    for (const std::string& key : keys) {
        // The value comes from text without values, so the most wanted layer wins and placeholders
        // stay as written.
        json += (json.size() > 1 ? "," : "") + jsonString(key.substr(prefix.size())) + ":" +
                jsonString(text(key));
    }
    return json + "}";
}

void checkThemeWords(const WebTheme& theme, const WebWords& words) {
    for (const auto& [kind, filled] : theme.templates) {
        for (const std::string& key : filled.wordKeys()) {
            if (!words.has(key)) {
                throw RunError("The template names {{w-" + key +
                                   "}}, a word that no catalog of the theme has, not even "
                                   "English's.",
                               filled.file(), "unknown word");
            }
        }
    }
}

std::vector<std::string> webLanguages(const std::string& theme, const std::string& appFolder) {
    const ThemeFolders folders = themeFolders(theme, appFolder);
    std::set<std::string> codes;
    // The classic theme's empty own slot is skipped; the set sorts the codes and merges
    // duplicates.
    if (!folders.own.empty()) {
        languagesIn(folders.own, codes);
    }
    languagesIn(folders.shipped, codes);
    return {codes.begin(), codes.end()};
}

std::vector<std::pair<std::string, std::string>> webLanguageNames(const std::string& theme,
                                                                  const std::string& appFolder) {
    const ThemeFolders folders = themeFolders(theme, appFolder);
    std::vector<std::pair<std::string, std::string>> names;
    for (const std::string& code : webLanguages(theme, appFolder)) {
        std::string name = code;
        // A catalog that cannot be read is named by its code here; a run says what is wrong.
        try {
            std::vector<WebCatalog> catalogs = readCatalog(folders.own, code);
            for (WebCatalog& shipped : readCatalog(folders.shipped, code)) {
                catalogs.push_back(std::move(shipped));
            }
            // No English layer is given, since name reads only the language's catalogs.
            name = WebWords(code, std::move(catalogs), {}).name();
        } catch (const RunError&) {
        }
        names.emplace_back(code, name);
    }
    return names;
}

} // namespace vistrel
