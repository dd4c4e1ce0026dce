/*
 * Turns a command line into one gallery run: CLI11 picks the generate or the regenerate
 * subcommand, each builds GenerationSettings from the startup defaults with the command line
 * applied over them, and both end in runGallery, which drives a GalleryRun through a BatchHost.
 * Every outcome becomes an exit code: kDone, kUsage for bad input, or kFailed for work that could
 * not be done. Each message goes to the error stream with a "vistrel:" prefix, and exceptions
 * derived from std::exception are reported rather than left to escape.
 */
#include "batch_command.h"

#include "app_info.h"
#include "batch_host.h"
#include "common/color_store.h"
#include "common/gallery_files.h"
#include "common/name_list.h"
#include "common/run_error.h"
#include "run/gallery_run.h"
#include "run/generation_settings.h"
#include "run/project_opening.h"
#include "run/run_check.h"
#include "run/run_messages.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <ostream>

namespace vistrel {

namespace fs = std::filesystem;

// Resolves against the working folder and drops "." and ".." lexically, then strips trailing
// slashes while keeping a lone "/" for the root; for example "pics/../shots/" from /home becomes
// "/home/shots".
std::string absoluteFolder(const std::string& folder) {
    std::string path = fs::absolute(folder).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Takes six hex digits in either case, with or without one leading "#"; any other length or
// character gives nullopt. Six digits always fit in an int, so stol cannot overflow: "#1a2B3c"
// gives 0x1A2B3C, split into 26, 43 and 60 before colorValue packs them.
std::optional<std::int32_t> parseTextColor(const std::string& text) {
    std::string digits = text;
    if (!digits.empty() && digits.front() == '#') {
        digits.erase(0, 1);
    }
    if (digits.size() != 6 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
    }
    const auto rgb = static_cast<int>(std::stol(digits, nullptr, 16));
    return colorValue({(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF});
}

BatchCommand::BatchCommand(std::string appFolder, std::ostream& out, std::ostream& err,
                           bool interactive)
    : m_appFolder(std::move(appFolder)), m_out(out), m_err(err), m_interactive(interactive) {}

std::string BatchCommand::usage() {
    return "Usage:\n"
           "  vistrel                                 open the window\n"
           "  vistrel generate [options]              make a gallery from a folder of pictures\n"
           "  vistrel regenerate " +
           galleryFiles::project("PROJECT") +
           " [opts]   lay a gallery out again from its project\n"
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
    addGenerateOptions(*generate, options);

    RegenerateOptions again;
    CLI::App* regenerate = app.add_subcommand(
        "regenerate", "Lay out a gallery again from its project file, keeping its captions, "
                      "links and choices");
    addRegenerateOptions(*regenerate, again);

    // CLI11's vector overload of parse takes the arguments last first, so the list is reversed;
    // passed in order, it would be read backwards.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Help is shown for the subcommand that asked for it, or for the whole program, and counts
        // as done rather than as an error.
        m_out << (app.got_subcommand(generate)     ? generate->help()
                  : app.got_subcommand(regenerate) ? regenerate->help()
                                                   : app.help());
        return kDone;
    } catch (const CLI::CallForVersion& version) {
        m_out << version.what() << '\n';
        return kDone;
    } catch (const CLI::ParseError& error) {
        // Any other parse error, including a missing subcommand under require_subcommand(1),
        // prints the message and the usage.
        m_err << "vistrel: " << error.what() << '\n' << usage();
        return kUsage;
    }

    try {
        return app.got_subcommand(regenerate) ? runRegenerate(again) : runGenerate(options);
    } catch (const fs::filesystem_error& error) {
        // current_path with an error_code reports a vanished working folder without throwing,
        // which explains a filesystem error on relative paths better than the error itself.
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

// Checks the path, opens the project into settings, then applies and checks the command line, in
// that order, so options override what the project holds.
int BatchCommand::runRegenerate(const RegenerateOptions& again) {
    if (again.project.empty()) {
        m_err << "vistrel: regenerate needs the path of a gallery's "
              << galleryFiles::kProjectExtension << " project file\n";
        return kUsage;
    }
    GenerationSettings settings;
    settings.applyStartupDefaults(m_appFolder);
    const std::string project = fs::absolute(again.project).lexically_normal().string();
    std::error_code error;
    // A missing path sets error and yields false here, so it falls through to the next check;
    // anything that is not a regular file, a missing one included, is reported as absent.
    if (fs::is_directory(project, error)) {
        m_err << "vistrel: \"" << project << "\" is a folder; give the gallery's "
              << galleryFiles::kProjectExtension << " project file inside it\n";
        return kFailed;
    }
    if (!fs::is_regular_file(project, error)) {
        m_err << "vistrel: the project file \"" << project << "\" does not exist\n";
        return kFailed;
    }
    // The window's modify run after reopening: the project's own settings and choices,
    // then what the command line changes.
    if (!openProject(absoluteFolder(fs::path(project).parent_path().string()),
                     fs::path(project).filename().string(), settings)) {
        // openProject gets the project's folder, made absolute, and its file name separately; a
        // false return is reported as a project with no pictures.
        m_err << "vistrel: the project file \"" << project << "\" holds no pictures\n";
        return kFailed;
    }
    applyRegenerateOptions(again, settings);
    // The check comes after the options are applied because it looks at the resulting settings as
    // well as the options.
    if (const std::string problem = regenerateOptionsProblem(again, settings); !problem.empty()) {
        m_err << "vistrel: " << problem << '\n';
        return kUsage;
    }
    // The first host option is false here, where generate passes --overwrite.
    return runGallery(settings, {false, again.open, m_interactive, settings.webReady()});
}

// A path option given as an empty string is rejected at once; one not given at all passes and is
// left to the settings.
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
    applyGenerateOptions(options, settings);
    if (const std::string problem = generateOptionsProblem(options, settings); !problem.empty()) {
        m_err << "vistrel: " << problem << '\n';
        return kUsage;
    }
    // The window's own check: the settings, then no folder, a file, or nothing a run would
    // publish.
    if (const auto problem = checkRun(settings)) {
        m_err << "vistrel: " << problem->message << '\n';
        return problem->inSettings ? kUsage : kFailed;
    }
    std::error_code error;
    // An existing folder is not an error for create_directories; only a failure to make it is.
    fs::create_directories(settings.destinationFolder(), error);
    if (error) {
        m_err << "vistrel: cannot create the destination folder \"" << settings.destinationFolder()
              << "\": " << error.message() << '\n';
        return kFailed;
    }
    // Checked after creation, so the problem is judged on a folder that exists.
    if (const std::string problem = destinationProblem(settings.destinationFolder());
        !problem.empty()) {
        m_err << "vistrel: " << problem << '\n';
        return kFailed;
    }
    return runGallery(settings,
                      {options.overwrite, options.open, m_interactive, settings.webReady()});
}

// Maps the run's outcome to an exit code; only a finished run prints the summary of its report.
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
            // No message is written here for a run without a project.
            return kFailed;
        }
    } catch (const SettingsError& error) {
        // This handler comes before the std::exception one, so a settings problem gives kUsage
        // rather than kFailed.
        m_err << "vistrel: " << error.what() << '\n';
        return kUsage;
    } catch (const std::exception& error) {
        // Like the window: any failure of a run is reported, never an abort.
        host.runEnded("");
        m_err << "vistrel: " << error.what() << '\n';
        return kFailed;
    }
    m_err << runSummary(run.report());
    m_err << '\n';
    return kDone;
}

} // namespace vistrel
