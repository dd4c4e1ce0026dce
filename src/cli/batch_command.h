#pragma once

#include "batch_host.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

class GenerationSettings;

// The options of `vistrel generate`; an option not given keeps the program's default.
struct GenerateOptions {
    std::optional<std::string> source;
    std::optional<std::string> dest;
    std::optional<std::string> kind;
    std::optional<std::string> perPage;
    std::optional<std::string> title;
    std::optional<std::string> prefix;
    bool keepNames = false;
    std::optional<std::string> scale;
    std::optional<std::string> background;
    std::optional<std::string> textColor;
    bool overwrite = false;
    bool open = false;
    bool webReady = false;
    std::optional<int> displaySize;
    bool noOriginals = false;
    std::string captions = "name";
    std::string order = "name";
};

// The options of `vistrel regenerate`.
struct RegenerateOptions {
    std::string project;
    std::string perPage = "2";
    std::string scale = "1";
    bool open = false;
    // Switch the project's output; neither keeps what the project chose.
    bool webReady = false;
    bool classic = false;
    std::optional<int> displaySize;
};

// The batch command: `vistrel generate ...` runs the window's generation without the
// window, `vistrel regenerate PROJECT.pdx ...` its modify run of a project. Exit status 0
// done, 1 refused or failed, 2 a usage error.
class BatchCommand {
public:
    enum ExitCode { kDone = 0, kFailed = 1, kUsage = 2 };

    // appFolder holds the program's data files; progress bars are drawn on err only
    // when interactive is true.
    BatchCommand(std::string appFolder, std::ostream& out, std::ostream& err, bool interactive);

    int run(const std::vector<std::string>& arguments);

    static std::string usage();

private:
    int runGenerate(const GenerateOptions& options);
    int runRegenerate(const RegenerateOptions& again);
    int runGallery(GenerationSettings& settings, const BatchHost::Options& hostOptions);

    std::string m_appFolder;
    std::ostream& m_out;
    std::ostream& m_err;
    bool m_interactive;
};

// A folder given on the command line made absolute, without resolving symbolic links and
// without a trailing separator (but for the root itself).
std::string absoluteFolder(const std::string& folder);

// "RRGGBB" (an optional leading '#') as the text colour value, red in the low byte;
// empty when the text is not six hexadecimal digits.
std::optional<std::int32_t> parseTextColor(const std::string& text);

} // namespace vistrel
