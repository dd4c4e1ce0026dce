#include "make/web_copy_cache.h"

#include "common/gallery_files.h"
#include "common/html_text.h"
#include "common/regular_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace vistrel {

namespace {

// Version 3 adds the recipe and the narrower display copies after version 2's fields;
// version 2 is still read, so that a gallery can be laid out again from its copies.
constexpr char kHeader[] = "# vistrel web copies 3";
constexpr char kHeaderVersion2[] = "# vistrel web copies 2";
// More narrower display copies than any run makes: a line that claims more is damaged.
constexpr int kMaxNarrowerDisplays = 16;
constexpr std::size_t kMaxBytes = 256 * 1024 * 1024;
// No clip is a year long: a longer or negative length is a damaged line, and one far longer
// would not survive the trip through seconds and back.
constexpr long long kMaxClipMilliseconds = 366LL * 24 * 3600 * 1000;

bool readNarrowerDisplays(std::istream& fields, int count, PictureOutcome& outcome) {
    if (count < 0 || count > kMaxNarrowerDisplays) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        SizedCopy copy;
        std::string file;
        if (!(fields >> file >> copy.width >> copy.height)) {
            return false;
        }
        copy.file = decodeUrlName(file);
        outcome.narrowerDisplays.push_back(std::move(copy));
    }
    return true;
}

} // namespace

std::string PictureFolderIndex::find(const FileIdentity& identity) {
    if (!m_listed && !m_folder.empty()) {
        m_listed = true;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
            const std::string path = entry.path().string();
            if (const auto found = identityOf(path)) {
                m_files.emplace_back(*found, path);
            }
        }
    }
    std::string match;
    for (const auto& [candidate, path] : m_files) {
        if (candidate == identity) {
            // Two files alike in size and time cannot be told apart: neither is taken.
            if (!match.empty()) {
                return {};
            }
            match = path;
        }
    }
    return match;
}

void WebCopyCache::load(const std::string& path) {
    m_entries.clear();
    const std::optional<std::string> text = readGalleryFile(path, kMaxBytes);
    if (!text) {
        return;
    }
    std::istringstream in(*text);
    std::string line;
    if (!std::getline(in, line) || (line != kHeader && line != kHeaderVersion2)) {
        return;
    }
    const bool withRecipe = line == kHeader;
    // One picture a line: its name and what its copies were made from and of, then the
    // copies; names percent-encoded, so that any byte of a name survives.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, display, thumb, thumb2x;
        Entry entry;
        PictureOutcome& outcome = entry.outcome;
        if (!(fields >> name >> entry.source.size >> entry.source.seconds >>
              entry.source.nanoseconds >> entry.displayLongEdge >> entry.thumbWidth >>
              entry.thumbHeight >> display >> thumb >> thumb2x >> outcome.width >> outcome.height >>
              outcome.displayWidth >> outcome.displayHeight >> outcome.thumbWidth >>
              outcome.thumbHeight >> outcome.thumb2xWidth >> outcome.thumb2xHeight)) {
            m_entries.clear();
            return;
        }
        // Then the recipe and the narrower display copies, each as name, width and height.
        int narrowerCount = 0;
        if (withRecipe && !(fields >> entry.recipe >> narrowerCount &&
                            readNarrowerDisplays(fields, narrowerCount, outcome))) {
            m_entries.clear();
            return;
        }
        if (entry.recipe == "-") {
            entry.recipe.clear();
        }
        // A clip's line goes on with its web copy and its length in milliseconds.
        std::string clip;
        long long milliseconds = 0;
        if (fields >> clip >> milliseconds) {
            entry.clipFile = decodeUrlName(clip);
            entry.clipSeconds = static_cast<double>(milliseconds) / 1000.0;
            if (!isGalleryFileName(entry.clipFile) || milliseconds < 0 ||
                milliseconds > kMaxClipMilliseconds) {
                continue;
            }
        }
        outcome.displayFile = decodeUrlName(display);
        outcome.thumbFile = decodeUrlName(thumb);
        outcome.thumb2xFile = thumb2x == "-" ? "" : decodeUrlName(thumb2x);
        name = decodeUrlName(name);
        // A name read back must stay inside the gallery.
        const auto inside = [](const SizedCopy& copy) { return isGalleryFileName(copy.file); };
        if (!isGalleryFileName(outcome.displayFile) || !isGalleryFileName(outcome.thumbFile) ||
            (!outcome.thumb2xFile.empty() && !isGalleryFileName(outcome.thumb2xFile)) ||
            !std::all_of(outcome.narrowerDisplays.begin(), outcome.narrowerDisplays.end(),
                         inside)) {
            continue;
        }
        outcome.ok = true;
        m_entries[name] = entry;
    }
}

const WebCopyCache::Entry* WebCopyCache::find(const std::string& pictureName) const {
    const auto found = m_entries.find(pictureName);
    return found == m_entries.end() ? nullptr : &found->second;
}

void WebCopyCache::put(const std::string& pictureName, const Entry& entry) {
    m_entries[pictureName] = entry;
}

std::string WebCopyCache::text() const {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [name, entry] : m_entries) {
        const PictureOutcome& outcome = entry.outcome;
        std::vector<std::string> fields = {
            encodeUrlName(name),
            std::to_string(entry.source.size),
            std::to_string(entry.source.seconds),
            std::to_string(entry.source.nanoseconds),
            std::to_string(entry.displayLongEdge),
            std::to_string(entry.thumbWidth),
            std::to_string(entry.thumbHeight),
            encodeUrlName(outcome.displayFile),
            encodeUrlName(outcome.thumbFile),
            outcome.thumb2xFile.empty() ? "-" : encodeUrlName(outcome.thumb2xFile),
            std::to_string(outcome.width),
            std::to_string(outcome.height),
            std::to_string(outcome.displayWidth),
            std::to_string(outcome.displayHeight),
            std::to_string(outcome.thumbWidth),
            std::to_string(outcome.thumbHeight),
            std::to_string(outcome.thumb2xWidth),
            std::to_string(outcome.thumb2xHeight),
            entry.recipe.empty() ? "-" : entry.recipe,
            std::to_string(outcome.narrowerDisplays.size())};
        for (const SizedCopy& copy : outcome.narrowerDisplays) {
            fields.push_back(encodeUrlName(copy.file));
            fields.push_back(std::to_string(copy.width));
            fields.push_back(std::to_string(copy.height));
        }
        if (!entry.clipFile.empty()) {
            fields.push_back(encodeUrlName(entry.clipFile));
            fields.push_back(std::to_string(std::llround(entry.clipSeconds * 1000.0)));
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            text += (i == 0 ? "" : " ") + fields[i];
        }
        text += "\n";
    }
    return text;
}

} // namespace vistrel
