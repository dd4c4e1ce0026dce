// How close thumbnails made with cheaper resize kernels come to Lanczos3 ones, and what each
// kernel costs: for every JPEG in a folder, the display copy is made with Lanczos3 as a
// web-ready run makes it, then the 2x thumbnail from it and the 1x one from the 2x, once with
// each kernel. Prints, per kernel, the lowest and the median SSIM (luma, Gaussian window of
// sigma 1.5) against the Lanczos3 thumbnails of the same size, and the processor time of
// making both thumbnails.
//
// With --widths it measures the narrower display copies instead: each is shrunk from the
// 1600 pixel display copy with each kernel and compared with one made with Lanczos3 from the
// original at its width (800).
//
//     thumbnail_kernel_ssim SOURCE [THUMB_WIDTH THUMB_HEIGHT]
//     thumbnail_kernel_ssim --widths SOURCE [WIDTH]

#include <algorithm>
#include <ctime>
#include <filesystem>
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

double fitScale(const VImage& image, int boxWidth, int boxHeight) {
    return std::min({1.0, static_cast<double>(boxWidth) / image.width(),
                     static_cast<double>(boxHeight) / image.height()});
}

VImage luma(const VImage& image) {
    return image.colourspace(VIPS_INTERPRETATION_B_W).cast(VIPS_FORMAT_FLOAT);
}

VImage blur(const VImage& image) {
    return image.gaussblur(1.5, VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
}

// Mean structural similarity of two pictures of one size.
double ssim(const VImage& reference, const VImage& candidate) {
    const double c1 = (0.01 * 255) * (0.01 * 255);
    const double c2 = (0.03 * 255) * (0.03 * 255);
    const VImage x = luma(reference).copy_memory();
    const VImage y = luma(candidate).copy_memory();
    const VImage muX = blur(x);
    const VImage muY = blur(y);
    const VImage varX = blur(x * x) - muX * muX;
    const VImage varY = blur(y * y) - muY * muY;
    const VImage covariance = blur(x * y) - muX * muY;
    const VImage map = ((2 * muX * muY + c1) * (2 * covariance + c2)) /
                       ((muX * muX + muY * muY + c1) * (varX + varY + c2));
    return map.avg();
}

struct Thumbnails {
    VImage thumb2x;
    VImage thumb;
};

Thumbnails thumbnails(const VImage& display, VipsKernel kernel, int width, int height) {
    auto options = [kernel] { return VImage::option()->set("kernel", kernel); };
    const VImage thumb2x =
        display.resize(fitScale(display, 2 * width, 2 * height), options()).copy_memory();
    const VImage thumb = thumb2x.resize(fitScale(thumb2x, width, height), options()).copy_memory();
    return {thumb2x, thumb};
}

struct Figures {
    std::vector<double> ssim;
    double seconds = 0;
};

} // namespace

// The narrower display copy of width from the display copy in memory, against one from the
// original.
int narrowerWidths(const char* source, int width,
                   const std::vector<std::pair<const char*, VipsKernel>>& kernels) {
    std::map<std::string, Figures> figures;
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.path().extension() != ".jpg") {
            continue;
        }
        ++pictures;
        const VImage original = VImage::new_from_file(entry.path().c_str()).autorot();
        const VImage display = original.resize(fitScale(original, 1600, 1600)).copy_memory();
        const double scale = static_cast<double>(width) / original.width();
        const VImage reference = original.resize(scale).copy_memory();
        for (const auto& [name, kernel] : kernels) {
            const double start = processSeconds();
            const VImage made =
                display
                    .resize(static_cast<double>(width) / display.width(),
                            VImage::option()
                                ->set("kernel", kernel)
                                ->set("vscale",
                                      static_cast<double>(reference.height()) / display.height()))
                    .copy_memory();
            figures[name].seconds += processSeconds() - start;
            figures[name].ssim.push_back(ssim(reference, made));
        }
    }
    if (pictures == 0) {
        std::cerr << "no .jpg in " << source << "\n";
        return 1;
    }
    std::cout << pictures << " pictures, copies " << width
              << " wide from the 1600 display copy; SSIM against Lanczos3 from the original "
                 "(lowest, median) and time\n";
    for (const auto& [name, kernel] : kernels) {
        Figures& figure = figures[name];
        std::sort(figure.ssim.begin(), figure.ssim.end());
        std::cout << "  " << name << ": " << figure.ssim.front() << " "
                  << figure.ssim[figure.ssim.size() / 2] << "  "
                  << 1000.0 * figure.seconds / pictures << " ms a picture\n";
    }
    return 0;
}

int main(int argc, char** argv) {
    const bool widths = argc >= 3 && std::string(argv[1]) == "--widths";
    if (!widths && argc != 2 && argc != 4) {
        std::cerr << "usage: thumbnail_kernel_ssim SOURCE [THUMB_WIDTH THUMB_HEIGHT]\n";
        return 2;
    }
    if (VIPS_INIT(argv[0]) != 0) {
        return 1;
    }
    vips_cache_set_max(0);
    vips_concurrency_set(1);
    if (widths) {
        return narrowerWidths(argv[2], argc > 3 ? std::stoi(argv[3]) : 800,
                              {{"lanczos3", VIPS_KERNEL_LANCZOS3},
                               {"cubic", VIPS_KERNEL_CUBIC},
                               {"linear", VIPS_KERNEL_LINEAR}});
    }
    const int width = argc == 4 ? std::stoi(argv[2]) : 505;
    const int height = argc == 4 ? std::stoi(argv[3]) : 379;
    const std::vector<std::pair<const char*, VipsKernel>> kernels = {
        {"lanczos3", VIPS_KERNEL_LANCZOS3}, {"lanczos2", VIPS_KERNEL_LANCZOS2},
        {"mitchell", VIPS_KERNEL_MITCHELL}, {"cubic", VIPS_KERNEL_CUBIC},
        {"linear", VIPS_KERNEL_LINEAR},
    };
    std::map<std::string, Figures> figures;
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".jpg") {
            continue;
        }
        ++pictures;
        const VImage original = VImage::new_from_file(entry.path().c_str()).autorot();
        const VImage display = original.resize(fitScale(original, 1600, 1600)).copy_memory();
        const Thumbnails reference = thumbnails(display, VIPS_KERNEL_LANCZOS3, width, height);
        for (const auto& [name, kernel] : kernels) {
            const double start = processSeconds();
            const Thumbnails made = thumbnails(display, kernel, width, height);
            figures[name].seconds += processSeconds() - start;
            figures[name].ssim.push_back(ssim(reference.thumb2x, made.thumb2x));
            figures[name].ssim.push_back(ssim(reference.thumb, made.thumb));
        }
    }
    if (pictures == 0) {
        std::cerr << "no .jpg in " << argv[1] << "\n";
        return 1;
    }
    std::cout << pictures << " pictures, thumbnails of " << width << "x" << height
              << " and twice that; SSIM against Lanczos3 (lowest, median) and time of both\n";
    for (const auto& [name, kernel] : kernels) {
        Figures& figure = figures[name];
        std::sort(figure.ssim.begin(), figure.ssim.end());
        std::cout << "  " << name << ": " << figure.ssim.front() << " "
                  << figure.ssim[figure.ssim.size() / 2] << "  "
                  << 1000.0 * figure.seconds / pictures << " ms a picture\n";
    }
    return 0;
}
