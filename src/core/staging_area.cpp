#include "staging_area.h"

#include "path_helpers.h"
#include "run_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& action, const std::string& path, int errorNumber) {
    const std::string reason = std::strerror(errorNumber);
    throw RunError("Cannot " + action + " \"" + path + "\": " + reason, path, reason, errorNumber);
}

} // namespace

void StagingArea::open(const std::string& galleryFolder, bool direct) {
    discard();
    m_direct = direct;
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
    m_folders.clear();
}

std::string StagingArea::stage(const std::string& name) {
    const std::string path = joinPath(m_direct ? m_gallery : m_folder, name);
    if (m_staged.insert(name).second) {
        m_names.push_back(name);
    } else if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        fail("replace", path, errno);
    }
    return path;
}

void StagingArea::stageFolder(const std::string& name) {
    if (std::find(m_folders.begin(), m_folders.end(), name) != m_folders.end()) {
        return;
    }
    const std::string path = joinPath(m_direct ? m_gallery : m_folder, name);
    if (::mkdir(path.c_str(), m_direct ? 0755 : 0700) != 0) {
        fail("create", path, errno);
    }
    m_folders.push_back(name);
}

void StagingArea::unstage(const std::string& name) {
    if (m_staged.erase(name) == 0) {
        return;
    }
    m_names.erase(std::find(m_names.begin(), m_names.end(), name));
    const std::string path = joinPath(m_direct ? m_gallery : m_folder, name);
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        fail("remove", path, errno);
    }
}

std::string StagingArea::currentPath(const std::string& name) const {
    return m_staged.contains(name) && !m_direct ? joinPath(m_folder, name)
                                                : joinPath(m_gallery, name);
}

std::string StagingArea::scratch(const std::string& name) const {
    return joinPath(m_folder, name);
}

void StagingArea::commit(const std::string& lastName) {
    if (m_direct) {
        // Everything is in place already.
        m_names.clear();
        m_folders.clear();
        discard();
        return;
    }
    std::vector<std::string> order = m_names;
    const auto last = std::find(order.begin(), order.end(), lastName);
    if (last != order.end()) {
        std::rotate(last, last + 1, order.end());
    }
    // Names are resolved against the two open folders, not walked from the root each time.
    const int galleryFd = ::open(m_gallery.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int stagingFd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto closeBoth = [&] {
        for (const int fd : {galleryFd, stagingFd}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    };
    if (galleryFd < 0 || stagingFd < 0) {
        const int errorNumber = errno;
        closeBoth();
        fail("open", galleryFd < 0 ? m_gallery : m_folder, errorNumber);
    }
    // A folder of the gallery must be a real folder: a planted link would lead the moves
    // below out of the gallery.
    for (const std::string& name : m_folders) {
        struct stat status {};
        if (::fstatat(galleryFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || ::mkdirat(galleryFd, name.c_str(), 0755) != 0) {
                const int errorNumber = errno;
                closeBoth();
                fail("create", joinPath(m_gallery, name), errorNumber);
            }
        } else if (!S_ISDIR(status.st_mode)) {
            closeBoth();
            fail("use", joinPath(m_gallery, name), ENOTDIR);
        }
    }
    // A folder where a file is to go would stop the moves half way: look for one first. One
    // read of the gallery's listing answers for every name at once.
    std::set<std::string> folders;
    if (DIR* listing = ::fdopendir(::dup(galleryFd))) {
        while (const dirent* entry = ::readdir(listing)) {
            if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) {
                folders.insert(entry->d_name);
            }
        }
        ::closedir(listing);
    }
    for (const std::string& name : order) {
        // Names inside the gallery's own folders (web/, thumbs/) are looked at one by one.
        if (!folders.contains(name) && name.find('/') == std::string::npos) {
            continue;
        }
        struct stat status {};
        if (::fstatat(galleryFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(status.st_mode)) {
            closeBoth();
            fail("replace", joinPath(m_gallery, name), EISDIR);
        }
    }
    // rename replaces whatever is at the target, a planted link included, and never writes
    // through it.
    for (const std::string& name : order) {
        if (::renameat(stagingFd, name.c_str(), galleryFd, name.c_str()) != 0) {
            const int errorNumber = errno;
            closeBoth();
            fail("put in place", joinPath(m_gallery, name), errorNumber);
        }
    }
    closeBoth();
    discard();
}

void StagingArea::discard() noexcept {
    if (m_folder.empty()) {
        return;
    }
    std::error_code ignored;
    // A gallery that held nothing is left holding nothing.
    if (m_direct) {
        for (const std::string& name : m_names) {
            fs::remove(joinPath(m_gallery, name), ignored);
        }
        for (const std::string& name : m_folders) {
            fs::remove(joinPath(m_gallery, name), ignored);
        }
    }
    fs::remove_all(m_folder, ignored);
    m_folder.clear();
    m_names.clear();
    m_staged.clear();
    m_folders.clear();
}

} // namespace vistrel
