#include "store/staging_area.h"

#include "common/file_operations.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "store/commit_clearing.h"
#include "store/commit_journal.h"
#include "store/staging_area_layout.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace fs = std::filesystem;
using namespace staging;

namespace {

// A folder where a file is to go would stop the moves half way, and a planted link where a
// folder is would lead them out of the gallery: both are looked for before the journal.
void checkTargets(const CommitFolders& folders, const CommitPlan& plan) {
    for (const std::string& name : plan.folders) {
        struct stat status {};
        if (::fstatat(folders.gallery, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                fail("use", joinPath(folders.galleryPath, name), errno);
            }
        } else if (!S_ISDIR(status.st_mode)) {
            fail("use", joinPath(folders.galleryPath, name), ENOTDIR);
        }
    }
    // One read of the gallery's listing answers for every name at once.
    std::set<std::string> galleryFolders;
    if (DIR* listing = ::fdopendir(::dup(folders.gallery))) {
        while (const dirent* entry = ::readdir(listing)) {
            if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) {
                galleryFolders.insert(entry->d_name);
            }
        }
        ::closedir(listing);
    }
    const std::set<std::string> cleared(plan.clearedFolders.begin(), plan.clearedFolders.end());
    for (const std::string& name : plan.moves) {
        // Names inside the gallery's own folders (web/, thumbs/) are looked at one by one.
        if (cleared.contains(name) ||
            (!galleryFolders.contains(name) && name.find('/') == std::string::npos)) {
            continue;
        }
        struct stat status {};
        if (::fstatat(folders.gallery, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(status.st_mode)) {
            fail("replace", joinPath(folders.galleryPath, name), EISDIR);
        }
    }
}

} // namespace

void StagingArea::open(const std::string& galleryFolder, bool direct) {
    discard();
    finishInterrupted(galleryFolder);
    const std::string folder = joinPath(galleryFolder, kFolderName);
    if (::mkdir(folder.c_str(), 0700) != 0) {
        fail("create", folder, errno);
    }
    m_gallery = galleryFolder;
    m_folder = folder;
    m_files = joinPath(folder, kFilesName);
    m_direct = direct;
    if (::mkdir(m_files.c_str(), 0700) != 0) {
        fail("create", m_files, errno);
    }
    if (direct) {
        const std::string list = joinPath(folder, kCreatedName);
        m_created.reset(::open(
            list.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!m_created.isOpen()) {
            fail("create", list, errno);
        }
    }
}

bool StagingArea::isAside(const std::string& name) const {
    // Reopening and regenerating start from the project file, so it never shows half made.
    return !m_direct || (name.find('/') == std::string::npos && name.ends_with(".pdx"));
}

void StagingArea::noteCreated(char kind, const std::string& name) {
    // Noted before the file is made, so that no file of the run goes unlisted. Not flushed:
    // the list is for a kill, which loses no write made before it.
    std::string entry(1, kind);
    entry += name;
    entry += '\0';
    writeCreated(entry);
}

void StagingArea::writeCreated(const std::string& entries) {
    errno = 0;
    if (!writeAllTo(m_created.get(), entries)) {
        fail("write", joinPath(m_folder, kCreatedName), errno != 0 ? errno : EIO);
    }
}

void StagingArea::expectNames(const std::vector<std::string>& albumNames) {
    if (!m_direct || !m_created.isOpen()) {
        return;
    }
    std::string entries;
    std::vector<std::string> listed;
    for (const std::string& albumName : albumNames) {
        std::string name = full(albumName);
        if (isAside(name) || m_staged.contains(name) || !m_expected.insert(name).second) {
            continue;
        }
        entries += kCreatedFile;
        entries += name;
        entries += '\0';
        listed.push_back(std::move(name));
    }
    if (entries.empty()) {
        return;
    }
    try {
        writeCreated(entries);
    } catch (...) {
        // Names the list does not hold are not expected.
        for (const std::string& name : listed) {
            m_expected.erase(name);
        }
        throw;
    }
}

std::string StagingArea::stage(const std::string& albumName) {
    std::string name = full(albumName);
    const bool aside = isAside(name);
    std::string path = joinPath(aside ? m_files : m_gallery, name);
    const auto [staged, added] = m_staged.try_emplace(name, std::nullopt);
    if (!added) {
        if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
            fail("replace", path, errno);
        }
        staged->second.reset();
        return path;
    }
    if (!aside && m_expected.erase(name) == 0) {
        try {
            noteCreated(kCreatedFile, name);
        } catch (...) {
            m_staged.erase(staged);
            throw;
        }
    }
    m_names.push_back(std::move(name));
    return path;
}

void StagingArea::noteIdentity(const std::string& albumName, const FileIdentity& identity) {
    if (const auto staged = m_staged.find(full(albumName)); staged != m_staged.end()) {
        staged->second = identity;
    }
}

std::optional<FileIdentity> StagingArea::notedIdentity(const std::string& name) const {
    const auto staged = m_staged.find(name);
    return staged != m_staged.end() ? staged->second : std::nullopt;
}

void StagingArea::stageFolder(const std::string& albumName) {
    const std::string name = full(albumName);
    if (std::find(m_folders.begin(), m_folders.end(), name) != m_folders.end()) {
        return;
    }
    if (m_direct) {
        noteCreated(kCreatedFolder, name);
    }
    const std::string path = joinPath(m_direct ? m_gallery : m_files, name);
    if (::mkdir(path.c_str(), m_direct ? 0755 : 0700) != 0) {
        fail("create", path, errno);
    }
    m_folders.push_back(name);
}

void StagingArea::unstage(const std::string& albumName) {
    const std::string name = full(albumName);
    if (m_staged.erase(name) == 0) {
        return;
    }
    m_names.erase(std::find(m_names.begin(), m_names.end(), name));
    const std::string path = joinPath(isAside(name) ? m_files : m_gallery, name);
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        fail("remove", path, errno);
    }
}

std::string StagingArea::currentPath(const std::string& albumName) const {
    const std::string name = full(albumName);
    return m_staged.contains(name) && isAside(name) ? joinPath(m_files, name)
                                                    : joinPath(m_gallery, name);
}

std::string StagingArea::currentPathInGallery(const std::string& name) const {
    if (!m_staged.contains(name)) {
        return {};
    }
    return joinPath(isAside(name) ? m_files : m_gallery, name);
}

std::string StagingArea::scratch(const std::string& name) const {
    return joinPath(m_files, full(name));
}

void StagingArea::commit(const std::string& lastName, const std::vector<std::string>& removals) {
    CommitPlan plan;
    for (const std::string& name : m_names) {
        if (isAside(name)) {
            plan.moves.push_back(name);
        }
    }
    const auto last = std::find(plan.moves.begin(), plan.moves.end(), lastName);
    if (last != plan.moves.end()) {
        std::rotate(last, last + 1, plan.moves.end());
    }
    // A direct run made its folders in the gallery already.
    if (!m_direct) {
        plan.folders = m_folders;
    }
    std::set<std::string> listed;
    for (const std::string& name : removals) {
        if (isGalleryFileName(name) && !m_staged.contains(name) && listed.insert(name).second) {
            plan.removals.push_back(name);
        }
    }

    const Descriptor gallery(::open(m_gallery.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!gallery.isOpen()) {
        fail("open", m_gallery, errno);
    }
    const Descriptor staging = openFolder(gallery.get(), kFolderName);
    const Descriptor files =
        staging.isOpen() ? openFolder(staging.get(), kFilesName) : Descriptor();
    if (!files.isOpen()) {
        fail("open", m_files, errno);
    }
    const CommitFolders folders{m_gallery, gallery.get(), staging.get(), files.get()};
    planClearings(folders, plan);
    checkTargets(folders, plan);
    // A direct run's gallery held nothing that a power cut could mix up: its journal only
    // orders the steps against a kill, and flushing would cost the speed it is there for.
    const bool durable = !m_direct;
    writeCommitJournal(folders, plan, durable);
    m_committing = true;
    carryOutCommit(folders, plan, false, durable);
    // The list before the journal: a list found without a journal means an unfinished run.
    m_created.reset();
    ::unlinkat(staging.get(), kCreatedName, 0);
    dropCommitJournal(folders);
    m_committing = false;
    // Everything is in place: nothing of the gallery is the staging area's to remove.
    m_names.clear();
    m_folders.clear();
    discard();
}

namespace {

// Pages, options and caches are a few kilobytes; a larger file is taken as changed.
constexpr off_t kMaxComparedBytes = 1 << 20;

// The whole of a regular file of the given size, or of any size up to the limit when size
// is negative, opened without following a link.
std::optional<std::string> smallFileBytes(const std::string& path, off_t size) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        (size >= 0 ? status.st_size != size : status.st_size > kMaxComparedBytes)) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

} // namespace

std::set<std::string>
StagingArea::dropUnchanged(const std::function<bool(const std::string&)>& candidate) {
    std::set<std::string> dropped;
    if (m_direct) {
        // A direct run writes into a gallery that had no file to keep.
        return dropped;
    }
    for (const std::string& name : m_names) {
        if (!candidate(name) || !isAside(name)) {
            continue;
        }
        const std::string staged = joinPath(m_files, name);
        const auto ours = smallFileBytes(staged, -1);
        if (!ours) {
            continue;
        }
        const auto theirs =
            smallFileBytes(joinPath(m_gallery, name), static_cast<off_t>(ours->size()));
        if (theirs && *ours == *theirs && std::remove(staged.c_str()) == 0) {
            dropped.insert(name);
        }
    }
    if (dropped.empty()) {
        return dropped;
    }
    std::erase_if(m_names, [&](const std::string& name) { return dropped.contains(name); });
    for (const std::string& name : dropped) {
        m_staged.erase(name);
    }
    return dropped;
}

void StagingArea::discard() noexcept {
    if (m_folder.empty()) {
        return;
    }
    m_created.reset();
    // From the journal on, the staging folder is the next run's to finish.
    if (!m_committing) {
        std::error_code ignored;
        // A gallery that held nothing is left holding nothing.
        if (m_direct) {
            for (const std::string& name : m_names) {
                if (!isAside(name)) {
                    fs::remove(joinPath(m_gallery, name), ignored);
                }
            }
            for (const std::string& name : m_folders) {
                fs::remove(joinPath(m_gallery, name), ignored);
            }
        }
        fs::remove_all(m_folder, ignored);
    }
    m_folder.clear();
    m_files.clear();
    m_names.clear();
    m_staged.clear();
    m_expected.clear();
    m_folders.clear();
    m_committing = false;
}

} // namespace vistrel
