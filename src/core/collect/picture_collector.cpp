#include "collect/picture_collector.h"

#include "common/clip_kind.h"
#include "collect/directory_listing.h"
#include "collect/picture_catalog.h"
#include "collect/picture_signature.h"
#include "common/file_operations.h"
#include "common/gallery_files.h"
#include "common/path_helpers.h"
#include "common/run_host.h"
#include "common/run_stop.h"
#include "common/run_request.h"
#include "common/file_stage.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

// True when both files can be read and hold the same bytes.
bool sameContent(const std::string& left, const std::string& right) {
    std::ifstream a(left, std::ios::binary);
    std::ifstream b(right, std::ios::binary);
    if (!a || !b) {
        return false;
    }
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

} // namespace

PictureCollector::PictureCollector(const RunRequest& settings, RunHost& host,
                                   std::string appFolder, FileStage& staging)
    : m_settings(settings), m_host(host), m_appFolder(std::move(appFolder)), m_staging(staging) {}

std::string PictureCollector::newPictureName(const std::string& prefix, int number,
                                             const std::string& extension) {
    std::string digits = std::to_string(number);
    if (digits.size() < 4) {
        digits.insert(0, 4 - digits.size(), '0');
    }
    return prefix + digits + "." + extension;
}

bool PictureCollector::isFixedImageName(const std::string& name) {
    return std::find(galleryFiles::kFixedImages.begin(), galleryFiles::kFixedImages.end(), name) !=
           galleryFiles::kFixedImages.end();
}

// In a folder that is both source and gallery, a file of the user's under the name of one
// of the gallery's fixed images would be written over: the run stops before that. The
// gallery's own are those its manifest lists, those of a gallery made before manifests were
// kept, and any that hold exactly what the run would write there.
void PictureCollector::refuseOwnFilesAtFixedNames() const {
    const std::string& folder = m_settings.destinationFolder;
    const EarlierGallery earlier = m_earlierGallery ? m_earlierGallery() : EarlierGallery();
    const auto& manifest = earlier.published;
    const bool olderGallery = !manifest && earlier.hasProject;
    std::vector<std::string> own;
    for (const char* name : galleryFiles::kFixedImages) {
        const std::string path = joinPath(folder, name);
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || olderGallery ||
            (manifest && manifest->contains(name))) {
            continue;
        }
        const std::string& background = m_settings.background;
        const std::string wouldWrite =
            std::string(name).ends_with(".gif")                    ? joinPath(m_appFolder, name)
            : background.find(kPathSeparator) == std::string::npos ? joinPath(folder, background)
                                                                   : background;
        if (!S_ISREG(status.st_mode) || !sameContent(path, wouldWrite)) {
            own.emplace_back(name);
        }
    }
    if (own.empty()) {
        return;
    }
    std::string names;
    for (std::size_t i = 0; i < own.size(); ++i) {
        names += (i == 0 ? "" : i + 1 == own.size() ? " and " : ", ") + own[i];
    }
    throw RunError(
        "The folder \"" + folder + "\" holds your own " + names + ", and the gallery needs " +
            (own.size() == 1 ? "this name" : "these names") +
            " for its background and buttons. Choose another folder for the web site, "
            "or rename " +
            (own.size() == 1 ? "that file." : "those files."),
        joinPath(folder, own.front()), "a file of the user's has a name the gallery needs");
}

void PictureCollector::copyFixedImages() {
    for (const char* name : galleryFiles::kNavigationImages) {
        placeFixedImage(joinPath(m_appFolder, name), name, LinkPolicy::followLinks());
    }
}

void PictureCollector::placeFixedImage(const std::string& source, const std::string& name,
                                       const LinkPolicy& links) {
    const std::string target = m_staging.stage(name);
    // Every album has the same buttons and background: a second name for the first album's
    // file costs one call where a copy costs several.
    if (m_sharedFixedImage) {
        const std::string first = m_sharedFixedImage(name);
        if (!first.empty() && ::link(first.c_str(), target.c_str()) == 0) {
            return;
        }
    }
    copyToNewFile(source, target, links);
}

// A copy an earlier run made of the same file stays as it is; a gallery folder that held no
// file has none to look for. opened, when given, is the source already open.
void PictureCollector::copyPicture(const RegularFile* opened, const std::string& sourcePath,
                                   const std::string& copyName, const std::string* wholeFile) {
    const bool earlierFiles = !m_staging.isDirect();
    const std::string earlier = joinPath(m_settings.destinationFolder, copyName);
    std::optional<RegularFile> own;
    if (opened == nullptr) {
        if (earlierFiles && isUpToDateCopy(sourcePath, earlier)) {
            return;
        }
        opened = &own.emplace(sourcePath, LinkPolicy::refuseLinks());
    } else if (earlierFiles && isUpToDateCopy(opened->status(), earlier)) {
        return;
    }
    // The list of published files takes the copy's size and time from here.
    if (copyOpenFile(*opened, sourcePath, m_staging.stage(copyName), wholeFile)) {
        m_staging.noteIdentity(copyName, identityOf(opened->status()));
    }
}

// Classic pages show the files as they are: one that is empty, text or cut short would be a
// broken image on its page. A look at its first and last bytes is enough to tell.
void PictureCollector::leaveOutNonPictures(SourceListing& listing) const {
    std::erase_if(listing.files, [&](const SourceFile& file) {
        const auto signature = readPictureSignature(file.path);
        if (!signature || *signature == PictureSignature::Picture) {
            return false;
        }
        listing.leftOut.push_back(
            {file.name, LeftOutReason::NotPicture, signatureDetail(*signature)});
        return true;
    });
}

// The numbered names from `first` on that a run into an empty gallery is about to stage:
// listed a block at a time, so that each copy costs no write of its own to that list, and a
// kill leaves few names listed that were never made.
std::vector<std::string>
PictureCollector::numberedNames(int first, const std::string& extension,
                                const std::function<bool(const std::string&)>& taken) const {
    constexpr int kNamesAhead = 128;
    std::vector<std::string> names;
    for (int number = first; number < first + kNamesAhead; ++number) {
        std::string name = newPictureName(m_settings.filePrefix, number, extension);
        if (!taken(name)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

CollectionResult PictureCollector::collectPictures() {
    const auto kind = m_settings.pictureKind;
    if (!kind) {
        throw std::logic_error("collectPictures needs a chosen picture kind");
    }
    CollectionResult result;
    result.extension = imageKindExtension(*kind);

    // The listing is taken whole before anything is copied, so that copies made into the
    // folder being listed (source and destination the same) are never listed again.
    const std::string source = m_settings.sourceFolder;
    const std::string& destination = m_settings.destinationFolder;
    SourceListing listing = listSourceFiles(source, sourceWildcards(m_settings));
    const bool oneFolder = sameFile(source, destination);
    const bool keepNames = m_settings.keepNames != Choice::Off;
    if (oneFolder) {
        refuseOwnFilesAtFixedNames();
        // The pictures the gallery's project names are the copies of an earlier run, not
        // pictures to publish once more.
        const std::set<std::string> earlier =
            keepNames || !m_earlierGallery ? std::set<std::string>()
                                           : m_earlierGallery().projectPictures;
        const auto notTheUsers = [&](const auto& file) {
            return isFixedImageName(file.name) || earlier.contains(file.name);
        };
        std::erase_if(listing.files, notTheUsers);
        std::erase_if(listing.leftOut, notTheUsers);
        // Left out or not, every file of the user's keeps its name.
        for (const SourceFile& file : listing.files) {
            result.protectedNames.insert(file.name);
        }
        for (const LeftOutFile& file : listing.leftOut) {
            result.protectedNames.insert(file.name);
        }
    }
    // A classic run whose order and captions read nothing of the files judges each file in
    // the one open its copy uses; otherwise before the files are ordered, so that no file
    // that is no picture reaches the metadata reader.
    const bool judgeWhileCopying = !m_settings.webReady &&
                                   m_settings.pictureOrder != PictureOrder::DateTaken &&
                                   m_settings.captionSource != CaptionSource::Metadata;
    if (!m_settings.webReady && !judgeWhileCopying) {
        leaveOutNonPictures(listing);
    }
    result.leftOut = std::move(listing.leftOut);

    const auto noReader = []() -> MetadataReader& {
        throw std::logic_error("collectPictures needs a metadata reader for these settings");
    };
    PictureCatalog catalog = catalogPictures(
        source, std::move(listing.files), m_settings.pictureOrder, m_settings.captionSource,
        m_reader ? m_reader : std::function<MetadataReader&()>(noReader), m_clipRecordedAt);
    result.metadataFallbacks = catalog.metadataFallbacks;

    // Web-ready pages draw their buttons and name the background once; classic pages need
    // the button pictures and both spellings of the background.
    const bool classicPages = !m_settings.webReady;
    if (classicPages) {
        copyFixedImages();
    }
    // A bare file name is what a reopened project leaves: a picture inside the destination
    // folder, never one of the working directory.
    const std::string& bkgrnd = m_settings.background;
    const bool galleryOwn = bkgrnd.find(kPathSeparator) == std::string::npos;
    const std::string background = galleryOwn ? joinPath(destination, bkgrnd) : bkgrnd;
    // A background the user chose may be a link; the gallery's own copy never is one.
    const LinkPolicy links = galleryOwn ? LinkPolicy::refuseLinks() : LinkPolicy::followLinks();
    placeFixedImage(background, galleryFiles::kBackground, links);
    if (classicPages) {
        // Gallery pages name the background with a capital I, and file names are
        // case-sensitive here and on most web servers.
        placeFixedImage(background, galleryFiles::kPageBackground, links);
    }

    const bool publishesOriginals = !m_settings.webReady || m_settings.publishOriginals;
    std::set<std::string> published;
    const auto taken = [&](const std::string& name) {
        return isFixedImageName(name) || published.contains(name) ||
               result.protectedNames.contains(name);
    };
    result.nextNumber = 1;
    const int listed = static_cast<int>(catalog.entries.size());
    int processed = 0;
    int number = 0;
    LeftOutFiles nonPictures;
    std::string wholeFile;
    for (const CatalogEntry& entry : catalog.entries) {
        const std::string& name = entry.name;
        const std::string& sourcePath = entry.path;
        // Opened once: judged, compared with an earlier copy and copied.
        std::optional<RegularFile> opened;
        wholeFile.clear();
        bool accepted = true;
        if (judgeWhileCopying) {
            opened.emplace(sourcePath, LinkPolicy::refuseLinks());
            const auto signature =
                opened->isOpen() ? judgeOpenFile(*opened, wholeFile) : std::nullopt;
            if (!signature) {
                // The copy opens it again and reports why it cannot be read.
                opened.reset();
            } else if (*signature != PictureSignature::Picture) {
                nonPictures.push_back(
                    {name, LeftOutReason::NotPicture, signatureDetail(*signature)});
                accepted = false;
            }
        }
        if (accepted && m_settings.askForEachPicture == Choice::On) {
            m_host.pictureShown(sourcePath);
            accepted = m_host.askYesNo(
                {QuestionId::UsePicture, "Use this picture?", "Image selection", sourcePath});
        }
        if (accepted) {
            std::string copyName;
            if (keepNames) {
                // In its own folder a kept picture already is its copy.
                copyName = oneFolder ? name : freeName(name, taken);
                if (copyName != name) {
                    result.renamedPictures.emplace_back(name, copyName);
                }
            } else {
                // A clip keeps its own kind whatever kind of picture was chosen.
                const std::string extension = *kind == ImageKind::All || isClipName(name)
                                                  ? copyExtension(name)
                                                  : result.extension;
                // A number whose name a file of the source folder holds is passed over.
                do {
                    copyName = newPictureName(m_settings.filePrefix, ++number, extension);
                } while (copyName != name && taken(copyName));
                if (publishesOriginals && !m_staging.isExpected(copyName)) {
                    m_staging.expectNames(numberedNames(number, extension, taken));
                }
            }
            // A web-ready gallery without originals needs no copy.
            if (publishesOriginals && !(oneFolder && copyName == name)) {
                copyPicture(opened ? &*opened : nullptr, sourcePath, copyName,
                            wholeFile.empty() ? nullptr : &wholeFile);
            }
            // Numbered names never meet again: only kept names need remembering.
            if (keepNames) {
                published.insert(copyName);
            }
            result.copiedPictures.push_back(copyName);
            // Only web-ready copies read the sources again, and only captions from the
            // pictures need keeping: a classic run's memory stays flat.
            if (m_settings.webReady) {
                result.sourcePaths.push_back(sourcePath);
            }
            if (m_settings.captionSource == CaptionSource::Metadata) {
                result.captions.push_back(entry.caption);
            }
            ++result.nextNumber;
        }
        ++processed;
        m_host.collectionProgress(m_progressBefore + processed,
                                  m_progressTotal > 0 ? m_progressTotal : listed);
        stopIfRequested(m_host);
    }
    // Left out in the listing's order, as when they are judged before the copies.
    std::sort(nonPictures.begin(), nonPictures.end(), [](const auto& left, const auto& right) {
        return listingOrderLess(left.name, right.name);
    });
    result.leftOut.insert(result.leftOut.end(), std::make_move_iterator(nonPictures.begin()),
                          std::make_move_iterator(nonPictures.end()));
    return result;
}

} // namespace vistrel
