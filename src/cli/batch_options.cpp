/*
 * Registers the options of `vistrel generate` and `vistrel regenerate` with CLI11 and binds each
 * one to a field of GenerateOptions or RegenerateOptions; later it copies what was given into a
 * GenerationSettings. One template registers the web-ready options for both commands, and only
 * their help text differs. The apply functions change only what a given option names, except
 * generate's plain flags, which are always written. The problem checks read the settings after
 * apply. Callers must therefore parse, then apply, then ask for the problem, so that regenerate
 * counts the project's stored web-ready and originals choices.
 */
#include "batch_options.h"

#include "batch_command.h"
#include "common/choice_words.h"
#include "common/chosen_theme_folders.h"
#include "common/clip_kind.h"
#include "common/gallery_files.h"
#include "common/site_address.h"
#include "project/gallery_options.h"
#include "run/generation_settings.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <filesystem>
#include <type_traits>

namespace vistrel {

namespace fs = std::filesystem;

namespace {

// " (default 1600)": a default as the core's settings start with it.
template <typename Value> std::string defaultNote(const Value& value) {
    // if constexpr picks std::to_string for numbers; any other value must convert to std::string,
    // such as a word or a const char*. For example, defaultNote(1600) gives " (default 1600)".
    if constexpr (std::is_arithmetic_v<Value>) {
        return " (default " + std::to_string(value) + ")";
    } else {
        return " (default " + std::string(value) + ")";
    }
}

// "bmp and heic": the kinds only web-ready copies publish.
std::string webReadyOnlyKindWords() {
    // Collects the words, in the order of kKindWords, whose kinds needsWebReady marks, and joins
    // them with " and ". With bmp and heic marked this gives "bmp and heic". It is empty when no
    // kind is marked.
    std::string words;
    for (const ChoiceWord<ImageKind>& kind : kKindWords) {
        if (needsWebReady(kind.value)) {
            words += (words.empty() ? "" : " and ") + std::string(kind.word);
        }
    }
    return words;
}

// The options only web-ready output has a use for, as both commands take them: Options has
// displaySize, webFormat, originals, noOriginals, keepLocation, maxPixels, details, noDetails,
// baseUrl and noBaseUrl. Regenerate keeps the
// gallery's own choice of each where generate takes the default.
template <typename Options>
void addWebReadyOptions(CLI::App& command, Options& choices, bool regenerating) {
    // Generate's help appends nothing for options without a default worth showing; regenerate's
    // help says that the gallery's stored choice stands.
    const std::string kept = regenerating ? " (default: the gallery's own)" : "";
    // A default-built GenerationSettings supplies the values shown in generate's help, so the help
    // follows the core's startup defaults without repeating them here.
    const GenerationSettings defaults;
    command
        .add_option("--display-size", choices.displaySize,
                    "Web-ready: long edge of a display copy in pixels" +
                        (regenerating ? kept : defaultNote(defaults.displaySize())))
        ->type_name("PX")
        ->check(CLI::Range(16, 16384));
    command
        .add_option(
            "--web-format", choices.webFormat,
            "Web-ready: format of the display copies; transparency and animation are "
            "kept" +
                (regenerating ? kept : defaultNote(wordOf(kWebFormatWords, defaults.webFormat()))))
        ->check(CLI::IsMember(wordsOf(kWebFormatWords)));
    // The handle is kept so that --no-originals can exclude it; CLI11 then rejects the two
    // together before any apply runs.
    auto* originals = command.add_flag(
        "--originals", choices.originals,
        "Web-ready: publish the full-size originals too; they carry the place a picture was "
        "taken and camera serial numbers, removed unless --keep-location" +
            kept);
    command
        .add_flag("--no-originals", choices.noOriginals,
                  "Web-ready: publish no full-size originals" +
                      (regenerating ? kept : " (the default)"))
        ->excludes(originals);
    command.add_flag("--keep-location", choices.keepLocation,
                     "Web-ready, with --originals: keep the originals' recording place and "
                     "serial numbers" +
                         kept);
    command
        .add_option("--max-pixels", choices.maxPixels,
                    "Web-ready: leave out pictures whose header claims more pixels than N" +
                        defaultNote(defaults.maxPixels()))
        ->type_name("N")
        ->check(CLI::Validator(
            [](const std::string& value) {
                // The whole text must parse as a number of at least 1. "12x" stops at 'x' and
                // fails, "0" and "-3" are below 1, and a value beyond long long reports
                // result_out_of_range. An empty returned string tells CLI11 that the value is
                // accepted.
                long long pixels = 0;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), pixels);
                return error != std::errc() || end != value.data() + value.size() || pixels < 1
                           ? std::string("expected a whole number of pixels, 1 or more")
                           : std::string();
            },
            ""));
    // No check here: whether the text is a shipped theme or a folder is decided when applyLook
    // runs.
    command
        .add_option("--theme", choices.theme,
                    "Web-ready: the pages' look, a shipped theme (modern, classic, dark) or the "
                    "folder of one's own" +
                        (regenerating ? kept : defaultNote(defaults.theme())))
        ->type_name("NAME|DIR");
    command
        .add_option(
            "--grid", choices.grid,
            "Web-ready: pictures in rows of one height, or in a grid of equal boxes" +
                (regenerating ? kept : defaultNote(wordOf(kGridWords, defaults.pictureGrid()))))
        ->type_name("rows|boxes")
        ->check(CLI::IsMember(wordsOf(kGridWords)));
    // Used only by the negative flags, whose state is the default for generate.
    const std::string off = regenerating ? kept : " (the default)";
    auto* details = command.add_flag("--details", choices.details,
                                     "Web-ready: show how each picture was taken (camera, lens, "
                                     "exposure, ISO, date; never the place or serial numbers)" +
                                         kept);
    command.add_flag("--no-details", choices.noDetails, "Web-ready: show no picture details" + off)
        ->excludes(details);
    // siteAddressProblem returns the message for a bad address, or an empty string to accept it,
    // which matches CLI11's validator convention.
    auto* baseUrl =
        command
            .add_option("--base-url", choices.baseUrl,
                        "Web-ready: the gallery's absolute http(s) address; every page names "
                        "its own for sharing, and sitemap.xml lists them" +
                            kept)
            ->type_name("URL")
            ->check(CLI::Validator(siteAddressProblem, ""));
    command
        .add_flag("--no-base-url", choices.noBaseUrl,
                  "Web-ready: no web address, no sharing tags, no sitemap" + off)
        ->excludes(baseUrl);
    // Which languages there are is the theme's to say: the run names them for a code it lacks.
    command
        .add_option("--language", choices.language,
                    "Web-ready: the language of the pages' words, such as de, fr or pl; no "
                    "effect on classic pages" +
                        (regenerating ? kept : defaultNote(defaults.language())))
        ->type_name("CODE");
}

// The look and layout of web-ready pages as the options change them; what is not given stays.
// A theme given as a folder is remembered by its full path, so that a later run finds it.
template <typename Options> void applyLook(const Options& options, GenerationSettings& settings) {
    // isThemeFolder decides between a shipped theme name and a folder. A folder is stored absolute
    // and lexically normalised, so with a working folder of /work, "themes/../mine" becomes
    // "/work/mine".
    if (options.theme) {
        const bool folder = isThemeFolder(*options.theme);
        settings.setTheme(folder ? fs::absolute(*options.theme).lexically_normal().string()
                                 : *options.theme);
        // Given on the command line, the folder is the user's choice from now on.
        if (folder) {
            // The absolute path now held in the settings is what gets remembered, not the text as
            // typed.
            rememberChosenThemeFolder(settings.theme());
        }
    }
    if (options.language) {
        settings.setLanguage(*options.language);
    }
    // The CLI check already limits the word to kGridWords; value_or keeps the current layout
    // should the conversion still fail.
    if (options.grid) {
        settings.setPictureGrid(
            pictureGridFromText(*options.grid).value_or(settings.pictureGrid()));
    }
}

// Picture details and the web address as the options change them; what is not given stays.
template <typename Options>
void applySharing(const Options& choices, GenerationSettings& settings) {
    // The two flags exclude each other, so the value of --details alone decides: --no-details
    // leaves it false and turns details off.
    if (choices.details || choices.noDetails) {
        settings.setPictureDetails(choices.details);
    }
    // --no-base-url stores an empty address, which the help describes as no address, no sharing
    // tags and no sitemap.
    if (choices.baseUrl || choices.noBaseUrl) {
        settings.setBaseUrl(choices.baseUrl.value_or(""));
    }
}

// The originals and their place as the options change them; what is not given stays.
void applyOriginals(bool originals, bool noOriginals, bool keepLocation,
                    GenerationSettings& settings) {
    // This must be read before publishOriginals changes. For example, if a gallery keeps the place
    // and --no-originals is given, both are turned off. A later run with only --originals then
    // finds wereKept false, and the place stays removed unless --keep-location is given again.
    const bool wereKept = settings.publishOriginals() && settings.keepLocation();
    // With neither flag given, the stored choice stands and so does a kept place.
    if (originals || noOriginals) {
        settings.setPublishOriginals(originals);
    }
    // A place kept for originals that are no longer published is not kept for them when they
    // come back: it is asked for anew.
    settings.setKeepLocation(settings.publishOriginals() && (keepLocation || wereKept));
}

// Returns the first web-ready-only option given while the settings are not web-ready, in the order
// of the table, with classicNote appended. Next it checks --keep-location against the settings'
// publishOriginals. --language is not in the table, so it is accepted for classic output.
template <typename Options>
std::string webReadyOptionsProblem(const Options& given, const GenerationSettings& settings,
                                   const char* classicNote) {
    const std::pair<bool, const char*> webReadyOnly[] = {
        {given.noOriginals, "--no-originals"},
        {given.originals, "--originals"},
        {given.keepLocation, "--keep-location"},
        {given.displaySize.has_value(), "--display-size"},
        {given.webFormat.has_value(), "--web-format"},
        {given.maxPixels.has_value(), "--max-pixels"},
        {given.theme.has_value(), "--theme"},
        {given.grid.has_value(), "--grid"},
        {given.details, "--details"},
        {given.noDetails, "--no-details"},
        {given.baseUrl.has_value(), "--base-url"},
        {given.noBaseUrl, "--no-base-url"},
    };
    for (const auto& [isGiven, option] : webReadyOnly) {
        if (isGiven && !settings.webReady()) {
            return std::string(option) + " needs --web-ready" + classicNote;
        }
    }
    // Checked against the applied settings: a project that already publishes originals accepts
    // --keep-location without --originals.
    if (given.keepLocation && !settings.publishOriginals()) {
        return "--keep-location needs --originals";
    }
    return {};
}

} // namespace

// Options not given stay nullopt or false, which the apply step reads as "keep the default".
void addGenerateOptions(CLI::App& command, GenerateOptions& options) {
    command.add_option("--source", options.source, "Folder of the pictures")->type_name("DIR");
    command.add_option("--dest", options.dest, "Folder of the site (created when missing)")
        ->type_name("DIR");
    command
        .add_option("--kind", options.kind,
                    "Picture type; " + webReadyOnlyKindWords() +
                        " need --web-ready, all takes every type")
        ->check(CLI::IsMember(wordsOf(kKindWords)));
    command
        .add_option("--captions", options.captions,
                    "Default captions: the file names, or the pictures' own captions "
                    "(XMP, IPTC, EXIF, NAME.txt)")
        ->check(CLI::IsMember(wordsOf(kCaptionWords)));
    command
        .add_option("--order", options.order,
                    "Picture order: by name, natural (2 before 10), or date taken")
        ->check(CLI::IsMember(wordsOf(kOrderWords)));
    command
        .add_option("--per-page", options.perPage,
                    "Pictures per gallery page; web-ready galleries show an album on one "
                    "page, and take it as the thumbnails' size (2 large, 12 small)")
        ->check(CLI::IsMember(wordsOf(kLayoutWords)));
    command.add_option("--title", options.title, "Title of every page")->type_name("TEXT");
    command.add_option("--prefix", options.prefix, "Base of every generated file name")
        ->type_name("TEXT");
    command.add_flag("--keep-names", options.keepNames,
                     "Keep the pictures' own names (web-ready galleries keep them anyway)");
    command.add_flag("--numbered-names", options.numberedNames,
                     "Web-ready: name the pictures PREFIX0001... as classic galleries do");
    command.add_option("--scale", options.scale, "Picture scale, e.g. 0.5")->type_name("X");
    command.add_option("--background", options.background, "Background picture")->type_name("FILE");
    // The validator reuses parseTextColor, so a value that passes always parses again in
    // applyGenerateOptions; value_or(0) there is only a fallback.
    command.add_option("--text-color", options.textColor, "Text colour as red, green, blue in hex")
        ->type_name("RRGGBB")
        ->check(CLI::Validator(
            [](const std::string& value) {
                return !parseTextColor(value) ? std::string("expected six hex digits RRGGBB")
                                              : std::string();
            },
            "RRGGBB"));
    command.add_flag("--web-ready", options.webReady,
                     "Publish display copies and thumbnails with modern pages");
    command.add_flag("--albums", options.albums,
                     "Make every sub-folder that holds pictures an album of its own");
    command.add_flag("--videos", options.videos,
                     "Web-ready: publish the video clips among the pictures (" +
                         std::string(kClipExtensionsText) + ")");
    // Generate's variant of the shared options, with default notes in the help text.
    addWebReadyOptions(command, options, false);
    command.add_flag("--overwrite", options.overwrite, "Replace an existing project file");
    command.add_flag("--open", options.open, "Open the table of contents in the browser");
}

// The project path is a required positional argument; CLI11 reports its absence as a usage error.
void addRegenerateOptions(CLI::App& command, RegenerateOptions& options) {
    command
        .add_option("project", options.project,
                    "The gallery's " + std::string(galleryFiles::kProjectExtension) +
                        " project file")
        ->required()
        ->type_name(galleryFiles::project("PROJECT"));
    command
        .add_option("--per-page", options.perPage,
                    "Pictures per gallery page (default: the gallery's own)")
        ->check(CLI::IsMember(wordsOf(kLayoutWords)));
    command
        .add_option("--scale", options.scale,
                    "Picture scale, e.g. 0.5 (default: the gallery's own)")
        ->type_name("X");
    command.add_flag("--open", options.open, "Open the table of contents in the browser");
    auto* webReady =
        command.add_flag("--web-ready", options.webReady, "Switch the gallery to web-ready output");
    // Giving both --web-ready and --classic is rejected by CLI11; giving neither keeps the
    // project's output.
    command.add_flag("--classic", options.classic, "Switch the gallery to classic output")
        ->excludes(webReady);
    addWebReadyOptions(command, options, true);
}

// Nullopt fields leave the startup defaults in place. keepNames, numberedNames, webReady, albums
// and videos are always written, because an absent flag means off for generate. Folders are made
// absolute here, so the settings do not depend on the working folder that a later run may have.
void applyGenerateOptions(const GenerateOptions& options, GenerationSettings& settings) {
    if (options.source) {
        settings.setSourceFolder(absoluteFolder(*options.source));
    }
    if (options.dest) {
        settings.setDestinationFolder(absoluteFolder(*options.dest));
    }
    // The word lookup yields nullopt for an unknown word, in which case the default kind stays;
    // the CLI check normally prevents that.
    if (const auto kind = options.kind ? valueOf(kKindWords, *options.kind) : std::nullopt) {
        settings.setPictureKind(*kind);
    }
    if (options.perPage) {
        settings.setPicturesPerPage(pageLayoutFromText(*options.perPage));
    }
    if (options.title) {
        settings.setPageTitle(*options.title);
    }
    if (options.prefix) {
        settings.setFilePrefix(*options.prefix);
    }
    settings.setKeepNames(options.keepNames ? Choice::On : Choice::Off);
    settings.setNumberedNames(options.numberedNames);
    if (options.scale) {
        settings.setScale(parseScale(*options.scale));
    }
    if (options.background) {
        // The background path is made absolute but, unlike a theme folder, it is not normalised.
        settings.setBackground(fs::absolute(*options.background).string());
    }
    settings.setWebReady(options.webReady);
    settings.setAlbums(options.albums);
    settings.setVideos(options.videos);
    if (options.displaySize) {
        settings.setDisplaySize(*options.displaySize);
    }
    if (options.webFormat) {
        settings.setWebFormat(
            valueOf(kWebFormatWords, *options.webFormat).value_or(settings.webFormat()));
    }
    if (options.maxPixels) {
        settings.setMaxPixels(*options.maxPixels);
    }
    applyLook(options, settings);
    // applyOriginals writes keepLocation on every call, so a default keepLocation of true without
    // published originals is cleared here.
    applyOriginals(options.originals, options.noOriginals, options.keepLocation, settings);
    applySharing(options, settings);
    if (options.captions) {
        settings.setCaptionSource(
            captionSourceFromWord(*options.captions).value_or(settings.captionSource()));
    }
    if (options.order) {
        settings.setPictureOrder(
            pictureOrderFromWord(*options.order).value_or(settings.pictureOrder()));
    }
    if (options.textColor) {
        settings.setTextColor(parseTextColor(*options.textColor).value_or(0));
    }
}

// Starts from the opened project's choices; only what the command line gives replaces them.
void applyRegenerateOptions(const RegenerateOptions& options, GenerationSettings& settings) {
    // When the project names no layout, two per page is stored so that the run has one.
    if (options.perPage) {
        settings.setPicturesPerPage(pageLayoutFromText(*options.perPage));
    } else if (!settings.picturesPerPage()) {
        // A project that names no layout is laid out as before there was a choice.
        settings.setPicturesPerPage(PageLayout::Two);
    }
    if (options.scale) {
        settings.setScale(parseScale(*options.scale));
    }
    // --classic alone stores false and --web-ready alone stores true; with neither flag given, the
    // project's output choice stands.
    if (options.webReady || options.classic) {
        settings.setWebReady(options.webReady);
    }
    if (options.displaySize) {
        settings.setDisplaySize(*options.displaySize);
    }
    if (options.webFormat) {
        settings.setWebFormat(
            valueOf(kWebFormatWords, *options.webFormat).value_or(settings.webFormat()));
    }
    if (options.maxPixels) {
        settings.setMaxPixels(*options.maxPixels);
    }
    applyLook(options, settings);
    applyOriginals(options.originals, options.noOriginals, options.keepLocation, settings);
    applySharing(options, settings);
}

// --videos is checked before the shared options, so when it is also invalid its message is the one
// reported.
std::string generateOptionsProblem(const GenerateOptions& options,
                                   const GenerationSettings& settings) {
    if (options.videos && !settings.webReady()) {
        return "--videos needs --web-ready";
    }
    return webReadyOptionsProblem(options, settings, "");
}

// The note is added only when the applied settings are classic, which is also the only case in
// which webReadyOptionsProblem reports an option. It tells the user that the classic output comes
// from the project itself.
std::string regenerateOptionsProblem(const RegenerateOptions& options,
                                     const GenerationSettings& settings) {
    return webReadyOptionsProblem(options, settings,
                                  settings.webReady() ? "" : " (the gallery is classic)");
}

} // namespace vistrel
