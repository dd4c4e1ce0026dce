#include "store/published_manifest.h"

#include "common/html_text.h"
#include "common/regular_file.h"
#include "store/commit_journal.h"

#include <sstream>

namespace vistrel {

namespace {

// Then a line a file: its name percent-encoded, its size and its modification time.
constexpr char kHeader[] = "# vistrel published files 1";
constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

} // namespace

std::optional<PublishedManifest::Files> PublishedManifest::read(const std::string& path) {
    const std::optional<std::string> text = readGalleryFile(path, kMaxBytes);
    if (!text) {
        return std::nullopt;
    }
    std::istringstream in(*text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        return std::nullopt;
    }
    Files files;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string encoded;
        FileIdentity identity;
        if (!(fields >> encoded >> identity.size >> identity.seconds >> identity.nanoseconds)) {
            continue;
        }
        const std::string name = decodeUrlName(encoded);
        // Only plain names inside the gallery: a hand-edited "../x" or "/x" is passed over.
        if (isGalleryFileName(name)) {
            files[name] = identity;
        }
    }
    return files;
}

std::string PublishedManifest::format(const Files& files) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [name, identity] : files) {
        text += encodeUrlName(name) + " " + std::to_string(identity.size) + " " +
                std::to_string(identity.seconds) + " " + std::to_string(identity.nanoseconds) +
                "\n";
    }
    return text;
}

} // namespace vistrel
