// Tidying up what a killed or failed run left in the gallery folder, before the next run.

#include "common/file_operations.h"
#include "common/path_helpers.h"
#include "common/run_error.h"
#include "store/commit_journal.h"
#include "store/staging_area.h"
#include "store/staging_area_layout.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace fs = std::filesystem;
using namespace staging;

namespace {

// Takes away what a direct run killed before its commit wrote into the gallery: the folder
// held nothing before that run, so every name on its list is the run's own, and one listed
// ahead of a file never made is passed over.
void removeCreated(const CommitFolders& folders, std::string_view list) {
    std::vector<std::string> madeFolders;
    // A last entry without its NUL was cut short before its file was made.
    for (std::size_t end = list.find('\0'); end != std::string_view::npos; end = list.find('\0')) {
        const std::string entry(list.substr(0, end));
        list.remove_prefix(end + 1);
        const std::string name = entry.empty() ? "" : entry.substr(1);
        if (!isGalleryFileName(name)) {
            continue;
        }
        if (entry.front() == kCreatedFolder) {
            madeFolders.push_back(name);
        } else {
            removeGalleryFile(folders, name);
        }
    }
    // Emptied now, the folders go too; one that holds something else stays.
    for (auto name = madeFolders.rbegin(); name != madeFolders.rend(); ++name) {
        ::unlinkat(folders.gallery, name->c_str(), AT_REMOVEDIR);
    }
}

} // namespace

void StagingArea::finishInterrupted(const std::string& galleryFolder) {
    const std::string folder = joinPath(galleryFolder, kFolderName);
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return;
        }
        fail("use", folder, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        const Descriptor gallery(::open(galleryFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const Descriptor staging =
            gallery.isOpen() ? openFolder(gallery.get(), kFolderName) : Descriptor();
        if (!staging.isOpen()) {
            fail("open", folder, errno);
        }
        // Without its files folder a journal's moves are all made; any other failure to open
        // it must not pass for that.
        const Descriptor files = openFolder(staging.get(), kFilesName);
        if (!files.isOpen() && errno != ENOENT) {
            fail("open", joinPath(folder, kFilesName), errno);
        }
        const CommitFolders folders{galleryFolder, gallery.get(), staging.get(), files.get()};
        if (const auto plan = readCommitJournal(folders)) {
            carryOutCommit(folders, *plan, true, true);
        } else if (const auto list =
                       readFileAt(staging.get(), kCreatedName, joinPath(folder, kCreatedName))) {
            removeCreated(folders, *list);
        }
        ::unlinkat(staging.get(), kCreatedName, 0);
        dropCommitJournal(folders);
    }
    // remove_all takes a planted link away without following it.
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) {
        fail("clear", folder, error.value());
    }
}

} // namespace vistrel
