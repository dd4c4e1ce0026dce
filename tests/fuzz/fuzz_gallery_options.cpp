// Any bytes as a gallery's options file, as a received gallery can hold: reading either gives
// options within the reader's limits or throws RunError, and the options read, written out
// as the program writes them, read back as the same options.
#include "common/run_error.h"
#include "common/site_address.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "project/gallery_options.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void checkLimits(const vistrel::GalleryOptions& options) {
    vistrel::fuzzCheck(options.displaySize >= 16 && options.displaySize <= 16384,
                       "the display size is within its limits");
    vistrel::fuzzCheck(!options.theme.empty(), "a theme is named");
    vistrel::fuzzCheck(!options.scale || (std::isfinite(*options.scale) && *options.scale > 0),
                       "a scale is finite and above zero");
    vistrel::fuzzCheck(options.baseUrl.empty() ||
                           vistrel::siteAddressProblem(options.baseUrl).empty(),
                       "an address read is one the program takes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vistrel::ScratchFile input("options");
    static const vistrel::ScratchFile again("options-again");
    input.write(vistrel::fuzzBytes(data, size));
    vistrel::GalleryOptions options;
    try {
        options = vistrel::readGalleryOptions(input.path());
    } catch (const vistrel::RunError&) {
        return 0;
    }
    checkLimits(options);
    again.write(vistrel::formatGalleryOptions(options));
    try {
        vistrel::fuzzCheck(vistrel::readGalleryOptions(again.path()) == options,
                           "written options read back equal");
    } catch (const vistrel::RunError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        vistrel::fuzzCheck(false, "written options read back");
    }
    return 0;
}
