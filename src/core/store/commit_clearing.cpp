/*
 * Handles the gallery folders that stand where a commit must put a file, and tidies up the folders
 * a commit empties. planClearings runs on a plan before it is written down. For each move whose
 * target is a real folder, it lists the whole tree without following links. It accepts the folder
 * only if every file in it is already one of the plan's removals. In that case those removals
 * become clearings and the tree's folders become clearedFolders. After the commit,
 * removeEmptiedFolders walks the parents of every removal and clearing, deepest first.
 */
#include "store/commit_clearing.h"

#include "common/descriptor.h"
#include "common/name_list.h"
#include "common/path_helpers.h"
#include "common/run_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

// What listFolder found below one folder of the gallery, as paths relative to the gallery.
struct FolderContents {
    // Relative to the gallery; folders in the order a removal can take them, deepest first.
    std::vector<std::string> files;
    // Each folder is added after everything below it, so a folder always comes after its own
    // sub-folders.
    std::vector<std::string> folders;
};

// Everything below the gallery folder `name`, without following a link. False when it
// cannot be read whole.
bool listFolder(int gallery, const std::string& name, FolderContents& contents) {
    // O_NOFOLLOW makes a link standing at `name` fail to open, so a link is never listed through.
    const int fd = ::openat(gallery, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return false;
    }
    std::vector<std::string> below;
    // Sub-folders are gathered first and entered only after this listing is closed, so just one
    // directory stream is open at each depth.
    while (const dirent* entry = ::readdir(listing)) {
        const std::string leaf = entry->d_name;
        if (leaf == "." || leaf == "..") {
            continue;
        }
        struct stat status {};
        // An entry that cannot be looked at makes the whole listing fail, because a partial
        // listing could hide a file of the user's.
        if (::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            ::closedir(listing);
            return false;
        }
        (S_ISDIR(status.st_mode) ? below : contents.files).push_back(name + "/" + leaf);
    }
    ::closedir(listing);
    // Any failure deeper down makes the whole listing fail, even if the entries already gathered
    // are kept in contents.
    for (const std::string& folder : below) {
        if (!listFolder(gallery, folder, contents)) {
            return false;
        }
    }
    contents.folders.push_back(name);
    return true;
}

// A link to a folder is not a folder here, because the link itself is examined.
bool isFolder(int gallery, const std::string& name) {
    struct stat status {};
    return ::fstatat(gallery, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
}

} // namespace

void planClearings(const CommitFolders& folders, CommitPlan& plan) {
    std::set<std::string> removals(plan.removals.begin(), plan.removals.end());
    std::set<std::string> cleared;
    for (const std::string& move : plan.moves) {
        // A move target that is missing, a plain file or a link is left for the rename to replace.
        if (!isFolder(folders.gallery, move)) {
            continue;
        }
        FolderContents contents;
        const std::string path = joinPath(folders.galleryPath, move);
        if (!listFolder(folders.gallery, move, contents)) {
            const std::string reason = std::strerror(errno);
            throw RunError("The gallery's folder \"" + path + "\" stands where this run puts \"" +
                               move + "\", and it cannot be read: " + reason + ".",
                           path, reason);
        }
        // Names are relative to the folder in the way. For example, move "test2.htm" and file
        // "test2.htm/a.jpg" give "a.jpg".
        std::vector<std::string> theirs;
        for (const std::string& file : contents.files) {
            if (!removals.contains(file)) {
                theirs.push_back(file.substr(move.size() + 1));
            }
        }
        // A folder with none of the program's files in it is not the program's to take away.
        if (theirs.empty() && contents.files.empty()) {
            throw RunError("The gallery's folder \"" + path + "\" stands where this run puts \"" +
                               move +
                               "\", and it holds no file of this program. Nothing was changed: "
                               "remove or rename the folder and run again.",
                           path, "a folder is in the way", EISDIR);
        }
        if (!theirs.empty()) {
            const std::string problem =
                "holds files this program did not write (" + fewNames(theirs) + ")";
            throw RunError("The gallery's folder \"" + path + "\" stands where this run puts \"" +
                               move + "\", and it " + problem +
                               ". Nothing was changed: move those files out of the folder and "
                               "run again.",
                           path, problem, EISDIR);
        }
        // These files leave the set, so the filter below drops them from plan.removals and they
        // are not removed a second time after the moves.
        for (const std::string& file : contents.files) {
            plan.clearings.push_back(file);
            removals.erase(file);
        }
        // The list ends with the move target itself, because listFolder adds it last, so emptying
        // goes deepest first.
        plan.clearedFolders.insert(plan.clearedFolders.end(), contents.folders.begin(),
                                   contents.folders.end());
        cleared.insert(move);
    }
    // With nothing cleared the set still holds every removal, so filtering would change nothing.
    if (!cleared.empty()) {
        std::erase_if(plan.removals,
                      [&](const std::string& name) { return !removals.contains(name); });
    }
}

void removeEmptiedFolders(const CommitFolders& folders, const CommitPlan& plan) noexcept {
    std::set<std::string> parents;
    for (const auto* names : {&plan.removals, &plan.clearings}) {
        for (const std::string& name : *names) {
            // Every proper prefix ending before a slash is a parent. For example, "web/a/b.jpg"
            // yields "web/a" and then "web". The check slash > 0 keeps an empty name out, so the
            // gallery folder itself is never a candidate.
            for (std::size_t slash = name.rfind('/'); slash != std::string::npos && slash > 0;
                 slash = name.rfind('/', slash - 1)) {
                parents.insert(name.substr(0, slash));
            }
        }
    }
    // Longer paths first: a folder's sub-folders go before it.
    std::vector<std::string> order(parents.begin(), parents.end());
    // Length first, then alphabetical: "web/a" comes before "web". A tie is broken by the names so
    // that the order does not depend on the set.
    std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    for (const std::string& name : order) {
        // Fails, and leaves the folder, when it still holds anything or is a link.
        ::unlinkat(folders.gallery, name.c_str(), AT_REMOVEDIR);
    }
}

} // namespace vistrel
