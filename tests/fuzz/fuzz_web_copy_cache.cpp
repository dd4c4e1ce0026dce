// Any bytes as the cache of what earlier runs made of each picture, as a received gallery can
// hold: loading never throws for a regular file, every copy it names stays inside the gallery,
// and the cache written out again loads as the same cache.
#include "common/html_text.h"
#include "common/run_error.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "make/web_copy_cache.h"
#include "store/commit_journal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

// Any RunError from loading fails the target, since a damaged cache must be passed over rather
// than refused.
void loadOrAbort(vistrel::WebCopyCache& cache, const std::string& path) {
    try {
        cache.load(path);
    } catch (const vistrel::RunError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        vistrel::fuzzCheck(false, "a damaged cache is passed over, never refused");
    }
}

bool inside(const std::string& name) {
    return vistrel::isGalleryFileName(name);
}

// The second-size thumbnail and the clip are optional, so an empty name for either is allowed;
// every name that is set must be inside the gallery.
void checkEntry(const vistrel::WebCopyCache::Entry& entry) {
    const vistrel::PictureOutcome& outcome = entry.outcome;
    vistrel::fuzzCheck(outcome.ok, "a cached picture was made");
    vistrel::fuzzCheck(inside(outcome.displayFile) && inside(outcome.thumbFile) &&
                           (outcome.thumb2xFile.empty() || inside(outcome.thumb2xFile)),
                       "a cached copy is inside the gallery");
    vistrel::fuzzCheck(outcome.narrowerDisplays.size() <= 16,
                       "no more narrower copies than a run makes");
    for (const vistrel::SizedCopy& copy : outcome.narrowerDisplays) {
        vistrel::fuzzCheck(inside(copy.file), "a narrower copy is inside the gallery");
    }
    vistrel::fuzzCheck(entry.clipFile.empty() || inside(entry.clipFile),
                       "a clip's copy is inside the gallery");
    vistrel::fuzzCheck(std::isfinite(entry.clipSeconds), "a clip's length is a number");
}

// Compares every listed field of the entry and of its outcome, and then the narrower copies
// pairwise in order.
bool sameEntry(const vistrel::WebCopyCache::Entry& a, const vistrel::WebCopyCache::Entry& b) {
    const vistrel::PictureOutcome& x = a.outcome;
    const vistrel::PictureOutcome& y = b.outcome;
    bool same = a.source == b.source && a.displayLongEdge == b.displayLongEdge &&
                a.thumbWidth == b.thumbWidth && a.thumbHeight == b.thumbHeight &&
                a.recipe == b.recipe && a.clipFile == b.clipFile &&
                a.clipSeconds == b.clipSeconds && x.width == y.width && x.height == y.height &&
                x.displayFile == y.displayFile && x.displayWidth == y.displayWidth &&
                x.displayHeight == y.displayHeight && x.thumbFile == y.thumbFile &&
                x.thumb2xFile == y.thumb2xFile && x.thumbWidth == y.thumbWidth &&
                x.thumbHeight == y.thumbHeight && x.thumb2xWidth == y.thumb2xWidth &&
                x.thumb2xHeight == y.thumb2xHeight &&
                x.narrowerDisplays.size() == y.narrowerDisplays.size();
    // The loop stops at the first differing copy; a differing count sets same to false first, so
    // it never indexes past the shorter list.
    for (std::size_t i = 0; same && i < x.narrowerDisplays.size(); ++i) {
        same = x.narrowerDisplays[i].file == y.narrowerDisplays[i].file &&
               x.narrowerDisplays[i].width == y.narrowerDisplays[i].width &&
               x.narrowerDisplays[i].height == y.narrowerDisplays[i].height;
    }
    return same;
}

} // namespace

// Both scratch files are made once per process and reused; each write replaces the whole file, so
// nothing is left over from an earlier input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vistrel::ScratchFile input("cache");
    static const vistrel::ScratchFile again("cache-again");
    input.write(vistrel::fuzzBytes(data, size));
    vistrel::WebCopyCache cache;
    loadOrAbort(cache, input.path());
    // The loaded cache is written out and loaded into a fresh cache, so equal texts mean the cache
    // round-trips as a whole.
    const std::string text = cache.text();
    again.write(text);
    vistrel::WebCopyCache back;
    loadOrAbort(back, again.path());
    vistrel::fuzzCheck(back.text() == text, "a written cache loads as the same cache");
    // Every line written names its picture first: each is one the cache holds, and the
    // cache written out and loaded again holds it the same.
    std::istringstream lines(text);
    std::string line;
    // The first line is skipped; only the lines after it are read as pictures.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        // The picture name is the URL-encoded text before the first space; a line with no space is
        // taken whole, since find gives npos and substr runs to the end.
        const std::string name = vistrel::decodeUrlName(line.substr(0, line.find(' ')));
        const vistrel::WebCopyCache::Entry* entry = cache.find(name);
        vistrel::fuzzCheck(entry != nullptr, "a written line names a cached picture");
        checkEntry(*entry);
        // The same name is looked up in the reloaded cache, and its entry must match the original
        // field for field.
        const vistrel::WebCopyCache::Entry* loaded = back.find(name);
        vistrel::fuzzCheck(loaded != nullptr && sameEntry(*entry, *loaded),
                           "a written picture loads as it was");
    }
    return 0;
}
