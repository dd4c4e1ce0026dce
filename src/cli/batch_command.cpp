#include "batch_command.h"

#include "app_info.h"
#include "batch_host.h"
#include "gallery_options.h"
#include "gallery_run.h"
#include "generation_settings.h"
#include "run_error.h"
#include "run_messages.h"

#include <CLI/CLI.hpp>
#include <array>
#include <filesystem>
#include <optional>
#include <ostream>

namespace vistrel {

namespace fs = std::filesystem;

namespace {

constexpr std::array kKinds = {ImageKind::Jpg,  ImageKind::Gif,  ImageKind::Bmp,  ImageKind::Png,
                               ImageKind::Webp, ImageKind::Heic, ImageKind::Avif, ImageKind::All};

std::string pictureKindWord(ImageKind kind) {
    return kind == ImageKind::All ? "all" : imageKindExtension(kind);
}

ImageKind pictureKindFromWord(const std::string& word) {
    for (const ImageKind kind : kKinds) {
        if (word == pictureKindWord(kind)) {
            return kind;
        }
    }
    return ImageKind::Jpg;
}

std::vector<std::string> pictureKindWords() {
    std::vector<std::string> words;
    for (const ImageKind kind : kKinds) {
        words.push_back(pictureKindWord(kind));
    }
    return words;
}

void applyOptions(const GenerateOptions& options, GenerationSettings& settings) {
    if (options.source) {
        settings.setSourceFolder(absoluteFolder(*options.source));
    }
    if (options.dest) {
        settings.setDestinationFolder(absoluteFolder(*options.dest));
    }
    if (options.kind) {
        settings.setPictureKind(pictureKindFromWord(*options.kind));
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
    if (options.scale) {
        settings.setScale(parseScale(*options.scale));
    }
    if (options.background) {
        settings.setBackground(fs::absolute(*options.background).string());
    }
    settings.setWebReady(options.webReady);
    if (options.displaySize) {
        settings.setDisplaySize(*options.displaySize);
    }
    settings.setPublishOriginals(false);
    settings.setCaptionSource(
        captionSourceFromWord(options.captions).value_or(CaptionSource::FileName));
    settings.setPictureOrder(pictureOrderFromWord(options.order).value_or(PictureOrder::Name));
    if (options.textColor) {
        settings.setTextColor(parseTextColor(*options.textColor).value_or(0));
    }
}

} // namespace

std::string absoluteFolder(const std::string& folder) {
    std::string path = fs::absolute(folder).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::optional<std::int32_t> parseTextColor(const std::string& text) {
    std::string digits = text;
    if (!digits.empty() && digits.front() == '#') {
        digits.erase(0, 1);
    }
    if (digits.size() != 6 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
    }
    const auto rgb = static_cast<std::int32_t>(std::stol(digits, nullptr, 16));
    const std::int32_t red = (rgb >> 16) & 0xFF;
    const std::int32_t green = (rgb >> 8) & 0xFF;
    const std::int32_t blue = rgb & 0xFF;
    return red | (green << 8) | (blue << 16);
}

BatchCommand::BatchCommand(std::string appFolder, std::ostream& out, std::ostream& err,
                           bool interactive)
    : m_appFolder(std::move(appFolder)), m_out(out), m_err(err), m_interactive(interactive) {}

std::string BatchCommand::usage() {
    return "Usage:\n"
           "  vistrel                                 open the window\n"
           "  vistrel generate [options]              make a gallery from a folder of pictures\n"
           "  vistrel regenerate PROJECT.pdx [opts]   lay a gallery out again from its project\n"
           "  vistrel --help | --version\n"
           "Run 'vistrel generate --help' or 'vistrel regenerate --help' for the options.\n";
}

int BatchCommand::run(const std::vector<std::string>& arguments) {
    CLI::App app{"Vistrel makes a small web gallery from a folder of pictures.", "vistrel"};
    app.set_version_flag("--version", std::string("vistrel ") + appinfo::kVersion);
    app.require_subcommand(1);

    GenerateOptions options;
    CLI::App* generate = app.add_subcommand(
        "generate", "Copy the pictures of a folder into a site folder and write its pages");
    generate->add_option("--source", options.source, "Folder of the pictures")->type_name("DIR");
    generate->add_option("--dest", options.dest, "Folder of the site (created when missing)")
        ->type_name("DIR");
    generate
        ->add_option("--kind", options.kind,
                     "Picture type; bmp and heic need --web-ready, all takes every type")
        ->check(CLI::IsMember(pictureKindWords()));
    generate
        ->add_option("--captions", options.captions,
                     "Default captions: the file names, or the pictures' own captions "
                     "(XMP, IPTC, EXIF, NAME.txt)")
        ->check(CLI::IsMember({"name", "metadata"}));
    generate
        ->add_option("--order", options.order,
                     "Picture order: by name, natural (2 before 10), or date taken")
        ->check(CLI::IsMember({"name", "natural", "date"}));
    generate->add_option("--per-page", options.perPage, "Pictures per gallery page")
        ->check(CLI::IsMember({"2", "6", "12"}));
    generate->add_option("--title", options.title, "Title of every page")->type_name("TEXT");
    generate->add_option("--prefix", options.prefix, "Base of every generated file name")
        ->type_name("TEXT");
    generate->add_flag("--keep-names", options.keepNames, "Keep the pictures' own names");
    generate->add_option("--scale", options.scale, "Picture scale, e.g. 0.5")->type_name("X");
    generate->add_option("--background", options.background, "Background picture")
        ->type_name("FILE");
    generate
        ->add_option("--text-color", options.textColor, "Text colour as red, green, blue in hex")
        ->type_name("RRGGBB")
        ->check(CLI::Validator(
            [](const std::string& value) {
                return !parseTextColor(value) ? std::string("expected six hex digits RRGGBB")
                                              : std::string();
            },
            "RRGGBB"));
    generate->add_flag("--web-ready", options.webReady,
                       "Publish display copies and thumbnails with modern pages");
    generate
        ->add_option("--display-size", options.displaySize,
                     "Long edge of a web-ready display copy in pixels (default 1600)")
        ->type_name("PX")
        ->check(CLI::Range(16, 16384));
    generate->add_flag("--no-originals", options.noOriginals,
                       "Web-ready: publish no full-size originals");
    generate->add_flag("--overwrite", options.overwrite, "Replace an existing project file");
    generate->add_flag("--open", options.open, "Open the table of contents in the browser");

    RegenerateOptions again;
    CLI::App* regenerate = app.add_subcommand(
        "regenerate", "Lay out a gallery again from its project file, keeping its captions "
                      "and links");
    regenerate->add_option("project", again.project, "The gallery's .pdx project file")
        ->required()
        ->type_name("PROJECT.pdx");
    regenerate->add_option("--per-page", again.perPage, "Pictures per gallery page")
        ->check(CLI::IsMember({"2", "6", "12"}));
    regenerate->add_option("--scale", again.scale, "Picture scale, e.g. 0.5")->type_name("X");
    regenerate->add_flag("--open", again.open, "Open the table of contents in the browser");
    auto* webReady = regenerate->add_flag("--web-ready", again.webReady,
                                          "Switch the gallery to web-ready output");
    regenerate->add_flag("--classic", again.classic, "Switch the gallery to classic output")
        ->excludes(webReady);
    regenerate
        ->add_option("--display-size", again.displaySize,
                     "Long edge of a web-ready display copy in pixels")
        ->type_name("PX")
        ->check(CLI::Range(16, 16384));

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        m_out << (app.got_subcommand(generate)     ? generate->help()
                  : app.got_subcommand(regenerate) ? regenerate->help()
                                                   : app.help());
        return kDone;
    } catch (const CLI::CallForVersion& version) {
        m_out << version.what() << '\n';
        return kDone;
    } catch (const CLI::ParseError& error) {
        m_err << "vistrel: " << error.what() << '\n' << usage();
        return kUsage;
    }

    try {
        return app.got_subcommand(regenerate) ? runRegenerate(again) : runGenerate(options);
    } catch (const fs::filesystem_error& error) {
        std::error_code noWorkingFolder;
        static_cast<void>(fs::current_path(noWorkingFolder));
        if (noWorkingFolder) {
            m_err << "vistrel: the working folder is gone; change to another folder or give "
                     "absolute paths\n";
            return kFailed;
        }
        // Said plainly: which path, and why.
        const std::string path = error.path1().string();
        m_err << "vistrel: cannot use "
              << (path.empty() ? std::string("the working folder") : "\"" + path + "\"") << ": "
              << error.code().message() << '\n';
        return kFailed;
    } catch (const std::exception& error) {
        m_err << "vistrel: " << error.what() << '\n';
        return kFailed;
    }
}

int BatchCommand::runRegenerate(const RegenerateOptions& again) {
    if (again.project.empty()) {
        m_err << "vistrel: regenerate needs the path of a gallery's .pdx project file\n";
        return kUsage;
    }
    GenerationSettings settings;
    settings.applyStartupDefaults(m_appFolder);
    const std::string project = fs::absolute(again.project).lexically_normal().string();
    std::error_code error;
    if (fs::is_directory(project, error)) {
        m_err << "vistrel: \"" << project
              << "\" is a folder; give the gallery's .pdx project file inside it\n";
        return kFailed;
    }
    if (!fs::is_regular_file(project, error)) {
        m_err << "vistrel: the project file \"" << project << "\" does not exist\n";
        return kFailed;
    }
    // The window's modify run after reopening: the project list shows the project's
    // folder, and the stored captions and links are kept.
    settings.setModifyExisting(Choice::On);
    settings.setDestinationFolder(absoluteFolder(fs::path(project).parent_path().string()));
    settings.setSelectedProject(fs::path(project).filename().string());
    settings.setPicturesPerPage(pageLayoutFromText(again.perPage));
    settings.setScale(parseScale(again.scale));
    // The project's own options, then what the command line switches.
    applyGalleryOptions(readGalleryOptions(galleryOptionsPath(project)), settings);
    if (again.webReady || again.classic) {
        settings.setWebReady(again.webReady);
    }
    if (again.displaySize) {
        settings.setDisplaySize(*again.displaySize);
    }
    return runGallery(settings, {false, again.open, m_interactive});
}

int BatchCommand::runGenerate(const GenerateOptions& options) {
    const std::pair<const std::optional<std::string>*, const char*> paths[] = {
        {&options.source, "--source needs the folder of the pictures"},
        {&options.dest, "--dest needs the folder of the web site"},
        {&options.background, "--background needs a picture file"},
    };
    for (const auto& [value, problem] : paths) {
        if (*value && (*value)->empty()) {
            m_err << "vistrel: " << problem << '\n';
            return kUsage;
        }
    }
    GenerationSettings settings;
    settings.applyStartupDefaults(m_appFolder);
    applyOptions(options, settings);
    try {
        GalleryRun::validateSettings(settings);
    } catch (const SettingsError& error) {
        m_err << "vistrel: " << error.what() << '\n';
        return kUsage;
    }
    std::error_code error;
    if (!fs::is_directory(settings.sourceFolder(), error)) {
        m_err << "vistrel: the source folder \"" << settings.sourceFolder()
              << "\" does not exist\n";
        return kFailed;
    }
    fs::create_directories(settings.destinationFolder(), error);
    if (error) {
        m_err << "vistrel: cannot create the destination folder \"" << settings.destinationFolder()
              << "\": " << error.message() << '\n';
        return kFailed;
    }
    return runGallery(settings, {options.overwrite, options.open, m_interactive});
}

int BatchCommand::runGallery(GenerationSettings& settings, const BatchHost::Options& hostOptions) {
    BatchHost host(m_err, hostOptions);
    GalleryRun run(settings, host, m_appFolder);
    try {
        switch (run.run()) {
        case RunOutcome::Finished:
            break;
        case RunOutcome::Declined:
            m_err << "vistrel: the project file \"" << host.declinedProject()
                  << "\" exists; use --overwrite to replace it\n";
            return kFailed;
        case RunOutcome::NoProject:
            return kFailed;
        }
    } catch (const SettingsError& error) {
        m_err << "vistrel: " << error.what() << '\n';
        return kUsage;
    } catch (const std::exception& error) {
        // Like the window: any failure of a run is reported, never an abort.
        host.runEnded("");
        m_err << "vistrel: " << error.what() << '\n';
        return kFailed;
    }
    m_err << "Done: " << run.pictureCount() << " pictures";
    if (!run.renamedPictures().empty()) {
        m_err << " (" << run.renamedPictures().size() << " published under a new name)";
    }
    if (run.metadataFallbacks() > 0) {
        m_err << " (" << run.metadataFallbacks()
              << " with unreadable metadata, captioned from the next source)";
    }
    m_err << ", " << run.pagesWritten() << " gallery pages; table of contents: " << run.tocPath();
    if (!run.leftOutFiles().empty()) {
        m_err << "; " << leftOutFilesMessage(run.leftOutFiles(), settings.maxPixels());
    }
    m_err << '\n';
    return kDone;
}

} // namespace vistrel
