/*
 * Builds a run's ordered list of pictures from the source listing, reading captions and dates only
 * when the settings need them. catalogPictures walks the files once. Clips take their date from
 * clipRecordedAt or their modification time, and other files go through the metadata reader. An
 * empty caption falls back to a .txt file beside the picture, read under a LinkPolicy. Each dated
 * picture records its index into entries, so after sortByDate the entries are gathered in dated
 * order; a natural order sorts by name instead.
 */
#include "collect/picture_catalog.h"

#include "common/clip_kind.h"
#include "common/path_helpers.h"
#include "common/regular_file.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

namespace vistrel {

namespace {

// A caption file longer than this is no caption.
constexpr std::size_t kMaxSidecarBytes = 64 * 1024;

std::optional<std::int64_t> modificationTime(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    // localtime_r gives the year counted from 1900 and the month from 0, hence the +1900 and +1
    // below. A file stat cannot reach, or a time that will not convert, has no date.
    std::tm local{};
    if (::localtime_r(&status.st_mtime, &local) == nullptr) {
        return std::nullopt;
    }
    return wallClockSeconds(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec);
}

// A caption file is read only when it is what it claims to be: a link to a private file
// elsewhere would publish its text, and a FIFO would hold the run.
std::string sidecarCaption(const std::string& folder, const LinkPolicy& links,
                           const std::string& name) {
    // For 'IMG_1.jpg' the candidates are 'IMG_1.jpg.txt', then 'IMG_1.txt'. rfind takes the last
    // dot, so 'a.b.jpg' also tries 'a.b.txt'. A name without a dot, or whose only dot is its first
    // character, tries the first candidate alone.
    const auto point = name.rfind('.');
    std::vector<std::string> candidates = {name + ".txt"};
    if (point != std::string::npos && point > 0) {
        candidates.push_back(name.substr(0, point) + ".txt");
    }
    for (const std::string& candidate : candidates) {
        FileRead read = readRegularFile(joinPath(folder, candidate), kMaxSidecarBytes, links);
        // A candidate that gives no bytes is passed over. The first one that reads decides the
        // caption, even when its text is empty.
        if (!read.bytes) {
            continue;
        }
        std::string& bytes = *read.bytes;
        // A UTF-8 byte order mark is how some editors begin a text file.
        if (bytes.starts_with("\xEF\xBB\xBF")) {
            bytes.erase(0, 3);
        }
        return captionFromField(bytes);
    }
    return {};
}

} // namespace

PictureCatalog catalogPictures(const std::string& folder, std::vector<SourceFile> files,
                               PictureOrder order, CaptionSource captions,
                               const std::function<MetadataReader&()>& reader,
                               const ClipRecordedAt& clipRecordedAt) {
    // reader() is called only on a path where captions or dates are wanted, so other runs never
    // load the metadata reader.
    const bool wantCaptions = captions == CaptionSource::Metadata;
    const bool wantDates = order == PictureOrder::DateTaken;
    PictureCatalog catalog;
    catalog.entries.reserve(files.size());
    std::vector<DatedName> dated;
    // links exists only when captions are wanted, and it is dereferenced only under that same
    // test.
    const std::optional<LinkPolicy> links =
        wantCaptions ? std::optional(LinkPolicy::linksWithin(folder)) : std::nullopt;
    for (SourceFile& file : files) {
        CatalogEntry entry;
        const std::string& name = file.name;
        const std::string& path = file.path;
        if (isClipName(name)) {
            if (wantDates) {
                std::optional<std::int64_t> recorded =
                    clipRecordedAt ? clipRecordedAt(path) : std::nullopt;
                // The index is the entry's position before it is pushed below, which is how the
                // date order finds it again.
                dated.push_back(
                    {name, recorded ? recorded : modificationTime(path), catalog.entries.size()});
            }
        } else if (wantCaptions || wantDates) {
            const PictureMetadata metadata = reader().read(path);
            if (wantCaptions) {
                entry.caption = metadata.caption;
                // A damaged file that still gave a caption is not counted.
                if (metadata.damaged && metadata.caption.empty()) {
                    ++catalog.metadataFallbacks;
                }
            }
            if (wantDates) {
                dated.push_back({name, metadata.takenAt ? metadata.takenAt : modificationTime(path),
                                 catalog.entries.size()});
            }
        }
        // Clips never reach the metadata reader, so they arrive here with an empty caption and
        // always try their .txt files.
        if (wantCaptions && entry.caption.empty()) {
            entry.caption = sidecarCaption(folder, *links, name);
        }
        entry.name = std::move(file.name);
        entry.path = std::move(file.path);
        catalog.entries.push_back(std::move(entry));
    }

    if (order == PictureOrder::Natural) {
        // stable_sort keeps listing order among names that naturalLess holds equal.
        std::stable_sort(catalog.entries.begin(), catalog.entries.end(),
                         [](const CatalogEntry& left, const CatalogEntry& right) {
                             return naturalLess(left.name, right.name);
                         });
    } else if (wantDates) {
        // When dates are wanted, every entry was dated in the loop, so dated covers all entries
        // and none is lost. Any other order keeps the listing order.
        sortByDate(dated);
        std::vector<CatalogEntry> sorted;
        sorted.reserve(dated.size());
        for (const DatedName& picture : dated) {
            sorted.push_back(std::move(catalog.entries[picture.index]));
        }
        catalog.entries = std::move(sorted);
    }
    return catalog;
}

} // namespace vistrel
