#pragma once

#include <set>
#include <string>
#include <vector>

namespace vistrel {

// Where a run writes its files until it has written them all: a hidden folder inside the
// gallery folder. Only a run that gets to the end moves its files into place, each by a
// rename, the project file last; a run that fails or is killed before that leaves the
// gallery's earlier files exactly as they were. The caller holds the gallery's lock.
class StagingArea {
public:
    StagingArea() = default;
    ~StagingArea() { discard(); }
    StagingArea(const StagingArea&) = delete;
    StagingArea& operator=(const StagingArea&) = delete;

    // Makes a fresh staging folder in galleryFolder, removing one a killed run left. A
    // direct area writes straight into the gallery: for a gallery folder that holds no file
    // yet, where no earlier file can be harmed; a failed run removes what it wrote there.
    void open(const std::string& galleryFolder, bool direct = false);
    bool isOpen() const { return !m_folder.empty(); }

    // The path to write `name` at; the file goes to the gallery folder at commit. Staging a
    // name again drops what was staged under it before: the later file wins.
    std::string stage(const std::string& name);
    // A folder of the gallery (one name, e.g. "web") that staged files may go into as
    // "web/NAME". It is made in the gallery at commit when missing.
    void stageFolder(const std::string& name);
    // Takes a staged file back: it will not be put in place.
    void unstage(const std::string& name);

    // The names staged so far, in the order they were first staged.
    const std::vector<std::string>& stagedNames() const { return m_names; }

    // Where the file `name` of the gallery is now: staged by this run, or in the gallery.
    std::string currentPath(const std::string& name) const;
    // A path in the staging folder for the run's own use, never moved into place.
    std::string scratch(const std::string& name) const;

    // Moves every staged file into place, lastName last. Any target that could not be
    // replaced (a folder of that name) is found before the first move.
    void commit(const std::string& lastName);
    // Removes the staging folder and everything in it.
    void discard() noexcept;

    static constexpr const char* kFolderName = ".vistrel-staging";

private:
    std::string m_gallery;
    std::string m_folder;
    std::vector<std::string> m_names;
    std::set<std::string> m_staged;
    std::vector<std::string> m_folders;
    bool m_direct = false;
};

} // namespace vistrel
