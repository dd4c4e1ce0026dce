#pragma once

#include "collect/picture_catalog.h"
#include "collect/picture_metadata.h"
#include "common/image_kind.h"
#include "common/left_out_file.h"
#include "common/regular_file.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vistrel {

struct RunRequest;
class RunHost;
class FileStage;
struct SourceListing;

// What a new run's collection leaves for the page phase.
struct CollectionResult {
    std::string extension;
    // The copies' names in the destination folder, in the order they were copied: exactly
    // the pictures the page phase places.
    std::vector<std::string> copiedPictures;
    // The source file of each copied picture, in the same order.
    std::vector<std::string> sourcePaths;
    // The caption each copied picture gives itself, plain text, in the same order; empty
    // when its caption is its file name.
    std::vector<std::string> captions;
    // Pictures whose metadata could not be read.
    int metadataFallbacks = 0;
    // One more than the number of copied pictures.
    int nextNumber = 1;
    // Pictures published under another name than their own, as (own name, published name):
    // their own name belongs to one of the gallery's fixed images.
    std::vector<std::pair<std::string, std::string>> renamedPictures;
    // Files of the source folder inside the gallery folder (the two are one folder): the run
    // must never write over them.
    std::set<std::string> protectedNames;
    // Files named like pictures that were not published: links that lead outside the source
    // folder, special files, and in a classic run files that are no picture.
    LeftOutFiles leftOut;
};

// Fills the staging area of a new run: the fixed images, then every accepted picture of the
// chosen kind, in the chosen order, under its own name or a numbered new one. No file of the source
// folder is ever written, and a picture never takes the place of a fixed image. Only regular
// files (or links to them inside the source folder) are read; a classic run, which publishes
// the files as they are, also leaves out those that are no picture.
// What a gallery folder holds of an earlier run: the files its list of published files
// names (absent when it has none), whether it has a project, and the pictures that project
// names.
struct EarlierGallery {
    std::optional<std::set<std::string>> published;
    bool hasProject = false;
    std::set<std::string> projectPictures;
};

class PictureCollector {
public:
    PictureCollector(const RunRequest& settings, RunHost& host, std::string appFolder,
                     FileStage& staging);

    // Where captions and dates come from when the settings ask for them.
    void setMetadataReader(std::function<MetadataReader&()> reader) {
        m_reader = std::move(reader);
    }

    // In a run of several albums: where the first album's copy of a fixed image (a button,
    // the background) is, by its name, so that the others link to it; empty when it has none.
    void setSharedFixedImage(std::function<std::string(const std::string&)> path) {
        m_sharedFixedImage = std::move(path);
    }

    // What the gallery folder holds of an earlier run; asked only when the gallery folder is
    // also the source folder, where the earlier run's files are not the user's pictures.
    void setEarlierGallery(std::function<EarlierGallery()> read) { m_earlierGallery = std::move(read); }

    // In a run of several albums: the pictures listed in the albums before this one and in
    // them all, so that progress counts on across albums.
    void setProgressSpan(int before, int total) {
        m_progressBefore = before;
        m_progressTotal = total;
    }
    // Where clips' recording times come from when the order asks for them.
    void setClipRecordedAt(ClipRecordedAt recordedAt) { m_clipRecordedAt = std::move(recordedAt); }

    // Needs a chosen picture kind and a non-empty background path.
    CollectionResult collectPictures();

    // prefix, the number zero-filled to four digits (more digits from 10000 on), a point
    // and the extension: test0001.jpg ... test9999.jpg, test10000.jpg.
    static std::string newPictureName(const std::string& prefix, int number,
                                      const std::string& extension);

    // The navigation images and both spellings of the background: the gallery's own look.
    static bool isFixedImageName(const std::string& name);

    // name itself when taken(name) is false, else "stem-1.ext", "stem-2.ext", ... the first
    // that is free.
    template <typename Taken> static std::string freeName(const std::string& name, Taken taken);

private:
    void copyFixedImages();
    void placeFixedImage(const std::string& source, const std::string& name,
                         const LinkPolicy& links);
    void refuseOwnFilesAtFixedNames() const;
    void leaveOutNonPictures(SourceListing& listing) const;
    std::vector<std::string>
    numberedNames(int first, const std::string& extension,
                  const std::function<bool(const std::string&)>& taken) const;
    void copyPicture(const RegularFile* opened, const std::string& sourcePath,
                     const std::string& copyName, const std::string* wholeFile);

    const RunRequest& m_settings;
    std::function<EarlierGallery()> m_earlierGallery;
    RunHost& m_host;
    std::string m_appFolder;
    FileStage& m_staging;
    std::function<MetadataReader&()> m_reader;
    std::function<std::string(const std::string&)> m_sharedFixedImage;
    int m_progressBefore = 0;
    int m_progressTotal = 0;
    ClipRecordedAt m_clipRecordedAt;
};

template <typename Taken>
std::string PictureCollector::freeName(const std::string& name, Taken taken) {
    if (!taken(name)) {
        return name;
    }
    const auto point = name.rfind('.');
    const std::string stem = point == std::string::npos ? name : name.substr(0, point);
    const std::string extension = point == std::string::npos ? "" : name.substr(point);
    for (int number = 1;; ++number) {
        std::string candidate = stem + "-" + std::to_string(number) + extension;
        if (!taken(candidate)) {
            return candidate;
        }
    }
}

} // namespace vistrel
