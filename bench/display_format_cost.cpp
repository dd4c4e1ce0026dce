// What encoding a display copy costs in each format a web-ready run can write: for every JPEG
// in a folder, the display copy is made with Lanczos3 as a run makes it (long edge 1600) and
// held in memory, then encoded as the run encodes it, once in each format. Prints, per
// format, the processor time of the encoding and the size of the file, averaged per picture.
//
//     display_format_cost SOURCE [DISPLAY_SIZE]

#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>
#include <vips/vips8>

namespace fs = std::filesystem;
using vips::VImage;

namespace {

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The encodings of src/modules/pictures/encoded_copy.cpp, with the AVIF efforts around the
// chosen one for comparison.
std::size_t encode(const VImage& image, const std::string& format) {
    void* data = nullptr;
    std::size_t size = 0;
    if (format == "jpeg q82") {
        image.write_to_buffer(".jpg", &data, &size,
                              VImage::option()->set("Q", 82)->set("optimize_coding", true));
    } else if (format == "webp q80") {
        image.write_to_buffer(".webp", &data, &size, VImage::option()->set("Q", 80));
    } else {
        const int effort = format.back() - '0';
        VipsBlob* blob =
            image.heifsave_buffer(VImage::option()
                                      ->set("Q", 55)
                                      ->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_AV1)
                                      ->set("bitdepth", 8)
                                      ->set("effort", effort));
        vips_blob_get(blob, &size);
        vips_area_unref(VIPS_AREA(blob));
    }
    g_free(data);
    return size;
}

struct Figures {
    double seconds = 0;
    double bytes = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: display_format_cost SOURCE [DISPLAY_SIZE]\n";
        return 2;
    }
    if (VIPS_INIT(argv[0]) != 0) {
        return 1;
    }
    vips_cache_set_max(0);
    vips_concurrency_set(1);
    const int displaySize = argc == 3 ? std::stoi(argv[2]) : 1600;
    const std::vector<std::string> formats = {"jpeg q82", "webp q80", "avif q55 effort 2",
                                              "avif q55 effort 4"};
    std::map<std::string, Figures> figures;
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".jpg") {
            continue;
        }
        ++pictures;
        const VImage original = VImage::new_from_file(entry.path().c_str()).autorot();
        const double scale = std::min(1.0, static_cast<double>(displaySize) /
                                               std::max(original.width(), original.height()));
        const VImage display = original.resize(scale).copy_memory();
        for (const std::string& format : formats) {
            const double start = processSeconds();
            const std::size_t bytes = encode(display, format);
            figures[format].seconds += processSeconds() - start;
            figures[format].bytes += static_cast<double>(bytes);
        }
    }
    if (pictures == 0) {
        std::cerr << "no .jpg in " << argv[1] << "\n";
        return 1;
    }
    std::cout << pictures << " pictures, display copies of " << displaySize
              << "; per picture: processor time of the encoding, file size\n";
    for (const std::string& format : formats) {
        const Figures& figure = figures[format];
        std::cout << "  " << format << ": " << static_cast<int>(1000.0 * figure.seconds / pictures)
                  << " ms, " << static_cast<int>(figure.bytes / pictures / 1024.0) << " KiB\n";
    }
    return 0;
}
