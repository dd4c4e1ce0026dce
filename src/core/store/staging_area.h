#pragma once

#include "common/descriptor.h"
#include "common/file_identity.h"
#include "common/file_stage.h"
#include "common/gallery_files.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vistrel {

// Where a run writes its files until it has written them all: a hidden folder inside the
// gallery folder. Only a run that gets to the end moves its files into place, each by a
// rename, the project file last; a run that fails or is killed before that leaves the
// gallery's earlier files exactly as they were. The moves are written down before the first
// of them, so a commit cut short by a kill or a failed rename is finished by the next run:
// the gallery is then the old one or the new one, never a mix. The caller holds the
// gallery's lock.
//
// The staging folder holds the staged files under their gallery names in "files", and the
// records that let the next run tidy up: the commit's "journal", and in a direct run the
// list of the names it "created" in the gallery.
class StagingArea : public FileStage {
public:
    StagingArea() = default;
    ~StagingArea() override { discard(); }
    StagingArea(const StagingArea&) = delete;
    StagingArea& operator=(const StagingArea&) = delete;

    // Makes a fresh staging folder in galleryFolder, after tidying up what a killed run left
    // (finishInterrupted). A direct area writes straight into the gallery: for a gallery
    // folder that holds no file yet, where no earlier file can be harmed; a failed run
    // removes what it wrote there, and the next run what a killed one wrote. The project
    // file (.pdx) is written aside even then, so that it too appears last and whole.
    void open(const std::string& galleryFolder, bool direct = false);
    bool isOpen() const { return !m_folder.empty(); }
    // True when the area writes straight into a gallery folder that held no file: no file of
    // an earlier run is there to keep or compare with.
    bool isDirect() const override { return m_direct; }

    // Names staged from here on are in this folder of the gallery (relative, '/' between
    // folders; empty for the gallery folder itself), which stageFolder has made. The names
    // stagedNames lists and commit takes are relative to the gallery folder.
    void setAlbumFolder(std::string path) { m_album = std::move(path); }
    const std::string& albumFolder() const { return m_album; }

    // The path to write `name` at; the file goes to the gallery folder at commit. Staging a
    // name again drops what was staged under it before: the later file wins.
    std::string stage(const std::string& name) override;
    // A folder of the gallery (one name, e.g. "web") that staged files may go into as
    // "web/NAME". It is made in the gallery at commit when missing.
    void stageFolder(const std::string& name) override;
    // Direct area: lists names the run is about to stage, in one write, so that staging
    // them costs no write each. A listed name the run never makes is passed over when a
    // killed run is tidied up; as the gallery folder held nothing, no other file has it.
    // Callers list a block of names at a time, those they will stage next.
    void expectNames(const std::vector<std::string>& albumNames) override;
    // True when staging `name` (in the current album folder) needs no entry of its own:
    // any area but a direct one, or a name expectNames listed.
    bool isExpected(const std::string& albumName) const override {
        return !m_direct || m_expected.contains(full(albumName));
    }

    // Takes a staged file back: it will not be put in place.
    void unstage(const std::string& name);

    // Notes what the file staged as `name` (in the current album folder) is known to be
    // (its size and time, as its copy set them), so that listing the published files needs
    // no look at it. Staging the name again forgets it.
    void noteIdentity(const std::string& albumName, const FileIdentity& identity) override;
    // The identity noted for the staged file `name` (relative to the gallery folder).
    std::optional<FileIdentity> notedIdentity(const std::string& name) const;

    // True when this run has staged `name` (in the current album folder).
    bool isStaged(const std::string& albumName) const { return m_staged.contains(full(albumName)); }

    // The names staged so far, in the order they were first staged.
    const std::vector<std::string>& stagedNames() const { return m_names; }

    // Where the file `name` (relative to the gallery folder, whatever album the area is at)
    // is now, when this run staged it; empty otherwise.
    std::string currentPathInGallery(const std::string& name) const;
    // Where the file `name` of the gallery is now: staged by this run, or in the gallery.
    std::string currentPath(const std::string& name) const;
    // A path in the staging folder for the run's own use, never moved into place unless
    // staged under the same name; in the current album folder like staged names.
    std::string scratch(const std::string& name) const override;

    // Takes back every staged file that candidate picks whose bytes the gallery's file of the
    // same name already holds: the gallery keeps that file and its time, so that a run over
    // an unchanged album rewrites none of its pages and an upload tool sends nothing again.
    // Only small files are compared; the gallery's file must be a regular file, never a link.
    // Returns the names taken back: the gallery still publishes them.
    std::set<std::string> dropUnchanged(const std::function<bool(const std::string&)>& candidate);

    // Moves every staged file into place, lastName last, then takes away the gallery files
    // named in removals (relative to the gallery, e.g. "web/a.jpg"): never through a link,
    // passing over a name that is now a folder or already gone, one this commit puts in
    // place, or one that would lead out of the gallery. Any target that could not be
    // replaced (a folder of that name) is found before the first move. A move or removal
    // that fails throws RunError and leaves the rest to the next run.
    void commit(const std::string& lastName, const std::vector<std::string>& removals = {});
    // Removes the staging folder and everything in it; in a direct run, the files it wrote
    // too. A commit under way is left for the next run to finish.
    void discard() noexcept;

    // Called once the gallery's lock is taken, before anything else: finishes the commit a
    // killed or failed run left in galleryFolder, or takes away what a run killed before its
    // commit left (its staging folder, and in a direct run the files it wrote). Throws
    // RunError when that cannot be done; the gallery is then left for a later try.
    static void finishInterrupted(const std::string& galleryFolder);

    static constexpr const char* kFolderName = galleryFiles::kStagingFolder;

private:
    // True for a name whose file waits in the staging folder until the commit.
    bool isAside(const std::string& name) const;
    // Direct run: notes a name in the gallery before it is made there.
    void noteCreated(char kind, const std::string& name);
    // Writes entries to the created list; throws RunError.
    void writeCreated(const std::string& entries);

    // The name relative to the gallery folder of `name` in the current album folder.
    std::string full(const std::string& name) const {
        return m_album.empty() ? name : m_album + "/" + name;
    }

    std::string m_gallery;
    std::string m_album;
    std::string m_folder;
    std::string m_files;
    std::vector<std::string> m_names;
    // The staged names, with the identity noted for each.
    std::unordered_map<std::string, std::optional<FileIdentity>> m_staged;
    std::vector<std::string> m_folders;
    bool m_direct = false;
    // The list of names a direct run made in the gallery, open for appending.
    Descriptor m_created;
    // Names on that list not staged yet.
    std::unordered_set<std::string> m_expected;
    // From the journal on, the staging folder is the next run's to finish.
    bool m_committing = false;
};

} // namespace vistrel
