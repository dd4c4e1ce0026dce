#pragma once

#include "batch_host.h"
#include "batch_options.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

class GenerationSettings;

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
