#include "common/chosen_theme_folders.h"

#include "common/app_layout.h"
#include "common/path_helpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace vistrel {

namespace {

// One line a folder; far more than anyone chooses.
constexpr std::uintmax_t kMaxListBytes = 1 << 20;

std::string listPath() {
    return joinPath(userConfigFolder(), "theme-folders");
}

// The folder as the system resolves it, so that a link or a relative spelling names the
// same folder; empty when it is not there.
std::string resolved(const std::string& folder) {
    const std::unique_ptr<char, decltype(&std::free)> path(::realpath(folder.c_str(), nullptr),
                                                           &std::free);
    return path ? std::string(path.get()) : std::string();
}

} // namespace

bool isThemeFolder(std::string_view theme) {
    return theme.find('/') != std::string_view::npos;
}

bool isChosenThemeFolder(const std::string& folder) {
    const std::string wanted = resolved(folder);
    std::error_code error;
    if (wanted.empty() || std::filesystem::file_size(listPath(), error) > kMaxListBytes || error) {
        return false;
    }
    std::ifstream list(listPath());
    std::string line;
    while (std::getline(list, line)) {
        if (line == wanted) {
            return true;
        }
    }
    return false;
}

void rememberChosenThemeFolder(const std::string& folder) {
    const std::string path = resolved(folder);
    if (path.empty() || path.find('\n') != std::string::npos || isChosenThemeFolder(path)) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(userConfigFolder(), error);
    std::ofstream list(listPath(), std::ios::app);
    list << path << '\n';
}

} // namespace vistrel
