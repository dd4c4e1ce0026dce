#include "common/app_layout.h"

#include "app_info.h"
#include "common/module_loader.h"
#include "common/path_helpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// The default background: every application folder has it.
constexpr char kDataMarker[] = "image2.jpg";

std::string normalFolder(const std::string& folder, const char* relative) {
    std::string path = (fs::path(folder) / relative).lexically_normal().string();
    if (path.size() > 1 && path.back() == kPathSeparator) {
        path.pop_back();
    }
    return path;
}

// Whether the program's own files are there. Asked before any run, so it answers rather than
// throws: what cannot be looked at counts as missing.
bool present(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir) {
            home = entry->pw_dir;
        }
    }
    return home;
}

// The value of XDG_PICTURES_DIR as xdg-user-dirs writes it: "$HOME/Name" or an absolute
// path, in double quotes. Empty when the file does not name one, or names the home folder
// itself (which is how a folder is switched off).
std::string configHomeOf(const std::string& home) {
    std::string configHome = environment("XDG_CONFIG_HOME");
    if (configHome.empty() || configHome.front() != kPathSeparator) {
        configHome = home + "/.config";
    }
    return configHome;
}

std::string configuredPicturesFolder(const std::string& home) {
    std::ifstream file(configHomeOf(home) + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::string line;
    std::string folder;
    while (std::getline(file, line)) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        } else if (value.empty() || value.front() != kPathSeparator) {
            continue;
        }
        folder = value;
    }
    if (!folder.empty() && fs::path(folder).lexically_normal() == fs::path(home + "/")) {
        return "";
    }
    return folder;
}

} // namespace

AppLayout locateApp(const std::string& executableFolder) {
    if (present(joinPath(executableFolder, kDataMarker))) {
        return {executableFolder, executableFolder};
    }
    const std::string dataFolder = normalFolder(executableFolder, appinfo::kDataFolderFromBin);
    return {dataFolder, moduleFolderOf(dataFolder)};
}

std::string moduleFolderOf(const std::string& dataFolder) {
    return isInstalledDataFolder(dataFolder)
               ? normalFolder(dataFolder, appinfo::kModuleFolderFromData)
               : dataFolder;
}

AppLayout layoutOfDataFolder(const std::string& dataFolder) {
    return {dataFolder, moduleFolderOf(dataFolder)};
}

bool isInstalledDataFolder(const std::string& dataFolder) {
    const std::string installedModules = normalFolder(dataFolder, appinfo::kModuleFolderFromData);
    return present(joinPath(installedModules, kPicturesModuleName));
}

std::string userPicturesFolder() {
    const std::string home = homeFolder();
    std::string folder = configuredPicturesFolder(home);
    return folder.empty() ? home + "/Pictures" : folder;
}

std::string defaultDestinationFolder(const std::string& dataFolder) {
    // An installed data folder is never written, not even by root, who may write anywhere.
    if (!isInstalledDataFolder(dataFolder) && access(dataFolder.c_str(), W_OK) == 0) {
        return joinPath(dataFolder, "testweb");
    }
    const std::string folder = joinPath(userPicturesFolder(), "Vistrel");
    // Made on the first start; should it fail, the run that writes there says why.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

std::string userConfigFolder() {
    return configHomeOf(homeFolder()) + "/vistrel";
}

} // namespace vistrel
