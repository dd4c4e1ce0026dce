#include "staging_area.h"

#include "path_helpers.h"
#include "run_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace vistrel {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& action, const std::string& path, int errorNumber) {
    const std::string reason = std::strerror(errorNumber);
    throw RunError("Cannot " + action + " \"" + path + "\": " + reason, path, reason,
                   errorNumber);
}

} // namespace

void StagingArea::open(const std::string& galleryFolder) {
    discard();
    const std::string folder = joinPath(galleryFolder, kFolderName);
    std::error_code error;
    // remove_all takes a planted link away without following it.
    fs::remove_all(folder, error);
    if (error) {
        fail("clear", folder, error.value());
    }
    if (::mkdir(folder.c_str(), 0700) != 0) {
        fail("create", folder, errno);
    }
    m_gallery = galleryFolder;
    m_folder = folder;
    m_names.clear();
    m_staged.clear();
}

std::string StagingArea::stage(const std::string& name) {
    const std::string path = joinPath(m_folder, name);
    if (m_staged.insert(name).second) {
        m_names.push_back(name);
    } else if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        fail("replace", path, errno);
    }
    return path;
}

std::string StagingArea::scratch(const std::string& name) const {
    return joinPath(m_folder, name);
}

void StagingArea::commit(const std::string& lastName) {
    std::vector<std::string> order = m_names;
    const auto last = std::find(order.begin(), order.end(), lastName);
    if (last != order.end()) {
        std::rotate(last, last + 1, order.end());
    }
    for (const std::string& name : order) {
        const std::string target = joinPath(m_gallery, name);
        struct stat status {};
        if (::lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            fail("replace", target, EISDIR);
        }
        struct stat staged {};
        if (::lstat(joinPath(m_folder, name).c_str(), &staged) != 0) {
            fail("find", joinPath(m_folder, name), errno);
        }
    }
    // rename replaces whatever is at the target, a planted link included, and never writes
    // through it.
    for (const std::string& name : order) {
        const std::string staged = joinPath(m_folder, name);
        if (std::rename(staged.c_str(), joinPath(m_gallery, name).c_str()) != 0) {
            fail("put in place", joinPath(m_gallery, name), errno);
        }
    }
    discard();
}

void StagingArea::discard() noexcept {
    if (m_folder.empty()) {
        return;
    }
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
    m_folder.clear();
    m_names.clear();
    m_staged.clear();
}

} // namespace vistrel
