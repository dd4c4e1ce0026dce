#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace vistrel {

class GenerationSettings;

// The options of `vistrel generate`; an option not given keeps the program's default, as the
// settings' startup defaults give it.
struct GenerateOptions {
    std::optional<std::string> source;
    std::optional<std::string> dest;
    std::optional<std::string> kind;
    std::optional<std::string> perPage;
    std::optional<std::string> title;
    std::optional<std::string> prefix;
    bool keepNames = false;
    bool numberedNames = false;
    std::optional<std::string> scale;
    std::optional<std::string> background;
    std::optional<std::string> textColor;
    bool overwrite = false;
    bool open = false;
    bool webReady = false;
    bool albums = false;
    bool videos = false;
    std::optional<int> displaySize;
    std::optional<std::string> webFormat;
    bool originals = false;
    bool noOriginals = false;
    bool keepLocation = false;
    std::optional<long long> maxPixels;
    std::optional<std::string> theme;
    std::optional<std::string> language;
    std::optional<std::string> grid;
    bool details = false;
    bool noDetails = false;
    std::optional<std::string> baseUrl;
    bool noBaseUrl = false;
    std::optional<std::string> captions;
    std::optional<std::string> order;
};

// The options of `vistrel regenerate`; an option not given keeps the gallery's own choice.
struct RegenerateOptions {
    std::string project;
    std::optional<std::string> perPage;
    std::optional<std::string> scale;
    bool open = false;
    // Switch the project's output; neither keeps what the project chose.
    bool webReady = false;
    bool classic = false;
    std::optional<int> displaySize;
    std::optional<std::string> webFormat;
    bool originals = false;
    bool noOriginals = false;
    bool keepLocation = false;
    std::optional<long long> maxPixels;
    std::optional<std::string> theme;
    std::optional<std::string> language;
    std::optional<std::string> grid;
    bool details = false;
    bool noDetails = false;
    std::optional<std::string> baseUrl;
    bool noBaseUrl = false;
};

// The options each command's --help lists, bound to the structures above.
void addGenerateOptions(CLI::App& command, GenerateOptions& options);
void addRegenerateOptions(CLI::App& command, RegenerateOptions& options);

// Puts what the command line chose into settings: for generate over the program's
// defaults, for regenerate over the opened project's own choices.
void applyGenerateOptions(const GenerateOptions& options, GenerationSettings& settings);
void applyRegenerateOptions(const RegenerateOptions& options, GenerationSettings& settings);

// The usage error of options that mean nothing for the output the run will make, naming
// what is missing ("--display-size needs --web-ready", "--keep-location needs
// --originals"); empty when every option given has a use. Asked once the settings hold what
// the run will make, so that regenerate counts the gallery's stored choices.
std::string generateOptionsProblem(const GenerateOptions& options,
                                   const GenerationSettings& settings);
std::string regenerateOptionsProblem(const RegenerateOptions& options,
                                     const GenerationSettings& settings);

} // namespace vistrel
