// Any bytes as the list of the files a gallery published, as a received gallery can hold:
// reading never throws for a regular file, lists only names inside the gallery, and the list
// read, written out again, reads back as the same list.
#include "common/run_error.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "store/commit_journal.h"
#include "store/published_manifest.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

std::optional<vistrel::PublishedManifest::Files> readOrAbort(const std::string& path) {
    try {
        return vistrel::PublishedManifest::read(path);
    } catch (const vistrel::RunError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        vistrel::fuzzCheck(false, "a damaged list is passed over, never refused");
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vistrel::ScratchFile input("manifest");
    static const vistrel::ScratchFile again("manifest-again");
    input.write(vistrel::fuzzBytes(data, size));
    const auto files = readOrAbort(input.path());
    if (!files) {
        return 0;
    }
    for (const auto& [name, identity] : *files) {
        vistrel::fuzzCheck(vistrel::isGalleryFileName(name), "a listed name is inside the gallery");
    }
    again.write(vistrel::PublishedManifest::format(*files));
    const auto back = readOrAbort(again.path());
    vistrel::fuzzCheck(back == files, "a written list reads back equal");
    return 0;
}
