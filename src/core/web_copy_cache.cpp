/*
 * Remembers, for each picture job, what an earlier web-ready run made of it, in a map keyed by
 * source path, size, modification time and the three size settings, and stores that map as text
 * lines under a fixed header. load rebuilds the map from that text and add records new outcomes
 * with bare file names. text writes the map back out. find hands an entry back only while the
 * source file still gives the same key and every file the entry names is still a regular file
 * under web/ or thumbs/.
 */
#include "web_copy_cache.h"

#include "html_text.h"
#include "path_helpers.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace vistrel {

namespace {

constexpr char kHeader[] = "# vistrel web copies 1";

// Each "%" with at least two characters after it becomes the byte those two hex digits give, and a
// "%" nearer the end stays as it is; a pair std::stoi cannot parse throws, which load catches.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// lstat does not follow links, so a link, a folder or a missing file all give false, and a copy
// replaced by any of them is made again.
bool isRegularFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::string WebCopyCache::fileName(const std::string& prefix) {
    return "." + prefix + ".webcopies";
}

// stat follows links, so the key describes the file the path leads to; the nanoseconds make a
// rewrite within the same second still change the key. A source that cannot be stat'ed gives no
// key, so find misses it and add records nothing.
std::optional<WebCopyCache::Key> WebCopyCache::keyOf(const PictureJob& job) {
    struct stat status {};
    if (::stat(job.sourcePath.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return Key{job.sourcePath,      status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
               job.displayLongEdge, job.thumbWidth, job.thumbHeight};
}

void WebCopyCache::load(const std::string& path) {
    // Cleared first, so a missing file or a wrong first line leaves the cache empty rather than
    // holding stale entries.
    m_entries.clear();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        return;
    }
    // One picture a line: the key, then what was made; names percent-encoded, so that any
    // byte of a name survives.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string source, display, thumb, thumb2x;
        Key key;
        PictureOutcome outcome;
        auto& [keySource, size, seconds, nanoseconds, edge, boxWidth, boxHeight] = key;
        // All 18 fields must parse in this order; one bad or missing field drops the whole cache,
        // not just this line, so a damaged file is never partly trusted. Anything after the 18th
        // field is ignored.
        if (!(fields >> source >> size >> seconds >> nanoseconds >> edge >> boxWidth >> boxHeight >>
              display >> thumb >> thumb2x >> outcome.width >> outcome.height >>
              outcome.displayWidth >> outcome.displayHeight >> outcome.thumbWidth >>
              outcome.thumbHeight >> outcome.thumb2xWidth >> outcome.thumb2xHeight)) {
            m_entries.clear();
            return;
        }
        try {
            keySource = percentDecoded(source);
            outcome.displayFile = percentDecoded(display);
            outcome.thumbFile = percentDecoded(thumb);
            // "-" is what text writes when there is no 2x thumbnail, so it reads back as an empty
            // name.
            outcome.thumb2xFile = thumb2x == "-" ? "" : percentDecoded(thumb2x);
        } catch (const std::exception&) {
            m_entries.clear();
            return;
        }
        // add records only outcomes that succeeded, so every entry read back is marked ok; a key
        // seen twice keeps its later line.
        outcome.ok = true;
        m_entries[key] = outcome;
    }
}

std::optional<PictureOutcome> WebCopyCache::find(const PictureJob& job,
                                                 const std::string& galleryFolder) const {
    const auto key = keyOf(job);
    if (!key) {
        return std::nullopt;
    }
    const auto found = m_entries.find(*key);
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    const PictureOutcome& outcome = found->second;
    const std::string web = joinPath(galleryFolder, "web");
    const std::string thumbs = joinPath(galleryFolder, "thumbs");
    // The 2x thumbnail is checked only when one was made; any single missing file sends the
    // picture back to be made again.
    if (!isRegularFile(joinPath(web, outcome.displayFile)) ||
        !isRegularFile(joinPath(thumbs, outcome.thumbFile)) ||
        (!outcome.thumb2xFile.empty() && !isRegularFile(joinPath(thumbs, outcome.thumb2xFile)))) {
        return std::nullopt;
    }
    return outcome;
}

void WebCopyCache::add(const PictureJob& job, const PictureOutcome& outcome) {
    const auto key = keyOf(job);
    // Failed outcomes are never recorded, so a picture that did not decode is tried again on the
    // next run.
    if (!key || !outcome.ok) {
        return;
    }
    PictureOutcome named = outcome;
    // Only the last path component is kept, because find rebuilds each path under the gallery's
    // web/ and thumbs/ folders.
    named.displayFile = extractFileName(outcome.displayFile);
    named.thumbFile = extractFileName(outcome.thumbFile);
    named.thumb2xFile = extractFileName(outcome.thumb2xFile);
    m_entries[*key] = named;
}

std::string WebCopyCache::text() const {
    std::string text = std::string(kHeader) + "\n";
    // The map is ordered, so lines come out sorted by key: by source path first, then by size and
    // time.
    for (const auto& [key, outcome] : m_entries) {
        const auto& [source, size, seconds, nanoseconds, edge, boxWidth, boxHeight] = key;
        const std::vector<std::string> fields = {
            encodeUrlName(source),
            std::to_string(size),
            std::to_string(seconds),
            std::to_string(nanoseconds),
            std::to_string(edge),
            std::to_string(boxWidth),
            std::to_string(boxHeight),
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
            std::to_string(outcome.thumb2xHeight)};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            text += (i == 0 ? "" : " ") + fields[i];
        }
        text += "\n";
    }
    return text;
}

} // namespace vistrel
