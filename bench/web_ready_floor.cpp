// The floor of a web-ready run: the least work that makes the same copies of the same
// JPEGs with the same libraries, for bench/web_ready_vs_peers.py to measure Vistrel against.
// One picture per core, each read whole, decoded, shrunk once with Lanczos3 to the display
// size, upright, kept in memory; the 800 pixel display copy phones take shrunk from it with
// Lanczos3, both thumbnails with the cubic kernel a run uses for them (the 1x one from the 2x
// one); the display copies encoded as JPEG at quality 82, the thumbnails as WebP at 80, as a
// run writes them, and written. No checks, no metadata work, no budget. With --stages it makes
// one picture at a time and prints the processor time per picture that each libvips call
// takes.
//
//     web_ready_floor SOURCE DEST [DISPLAY THUMB_WIDTH THUMB_HEIGHT] [--stages]

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <vips/vips8>

namespace fs = std::filesystem;
using vips::VImage;

namespace {

// The narrower display copy a run makes beside a wider display copy.
constexpr int kNarrowerWidth = 800;

struct Sizes {
    int display = 1600;
    int thumbWidth = 505;
    int thumbHeight = 379;
};

// libvips computes pixels on worker threads of its own, so a stage is timed by the whole
// process's clock, with one picture made at a time.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Processor time of each stage, summed over the pictures of all threads.
class StageClock {
public:
    explicit StageClock(bool on) : m_on(on) {}
    template <typename Work> auto time(const char* stage, Work work) {
        if (!m_on) {
            return work();
        }
        const double start = processSeconds();
        auto result = work();
        const double spent = processSeconds() - start;
        const std::lock_guard lock(m_mutex);
        m_seconds[stage] += spent;
        return result;
    }
    void print(std::size_t pictures) const {
        for (const auto& [stage, seconds] : m_seconds) {
            std::cout << "  " << stage << ": " << 1000.0 * seconds / pictures << " ms a picture\n";
        }
    }

private:
    bool m_on;
    std::mutex m_mutex;
    std::map<std::string, double> m_seconds;
};

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The scale that fits width x height into box x box, never enlarging.
double fitScale(int width, int height, int boxWidth, int boxHeight) {
    return std::min(
        {1.0, static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height});
}

vips::VOption* cubic() {
    return VImage::option()->set("kernel", VIPS_KERNEL_CUBIC);
}

void writeJpeg(StageClock& clock, const VImage& image, const fs::path& path) {
    void* data = nullptr;
    std::size_t size = 0;
    clock.time("encode", [&] {
        image.write_to_buffer(
            ".jpg", &data, &size,
            VImage::option()->set("Q", 82)->set("optimize_coding", true)->set("strip", true));
        return 0;
    });
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    g_free(data);
}

void writeWebp(StageClock& clock, const VImage& image, const fs::path& path) {
    void* data = nullptr;
    std::size_t size = 0;
    clock.time("encode", [&] {
        image.write_to_buffer(".webp", &data, &size,
                              VImage::option()->set("Q", 80)->set("strip", true));
        return 0;
    });
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    g_free(data);
}

void makeCopies(StageClock& clock, const fs::path& source, const fs::path& dest, Sizes sizes) {
    const std::string bytes = clock.time("read", [&] { return readWhole(source); });
    VImage picture = VImage::new_from_buffer(
        bytes.data(), bytes.size(), "", VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    const bool swapped = vips_image_get_orientation_swap(picture.get_image()) != 0;
    const int width = swapped ? picture.height() : picture.width();
    const int height = swapped ? picture.width() : picture.height();
    const double scale = fitScale(width, height, sizes.display, sizes.display);
    const int shrink = scale <= 1.0 / 16 ? 8 : scale <= 1.0 / 8 ? 4 : scale <= 1.0 / 4 ? 2 : 1;
    if (shrink > 1) {
        picture = VImage::new_from_buffer(
            bytes.data(), bytes.size(), "",
            VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("shrink", shrink));
    }
    // Decoding runs inside the resize, which pulls the lines it needs: the two are timed as
    // one here, and the decode alone below.
    const VImage display = clock.time("decode + Lanczos3 resize + rotate", [&] {
        return picture.resize(scale * shrink).autorot().copy_memory();
    });
    writeJpeg(clock, display, dest / ("web_" + source.stem().string() + ".jpg"));
    // The narrower display copy phones take, shrunk from the display copy in memory.
    if (display.width() > kNarrowerWidth) {
        const VImage narrower = clock.time("narrower display copy (Lanczos3)", [&] {
            return display.resize(static_cast<double>(kNarrowerWidth) / display.width())
                .copy_memory();
        });
        writeJpeg(clock, narrower, dest / ("web_" + source.stem().string() + "-800.jpg"));
    }
    const double scale2x =
        fitScale(display.width(), display.height(), 2 * sizes.thumbWidth, 2 * sizes.thumbHeight);
    const VImage thumb2x = clock.time(
        "thumbnails (cubic)", [&] { return display.resize(scale2x, cubic()).copy_memory(); });
    const double scale1x =
        fitScale(thumb2x.width(), thumb2x.height(), sizes.thumbWidth, sizes.thumbHeight);
    const VImage thumb = clock.time("thumbnails (cubic)",
                                    [&] { return thumb2x.resize(scale1x, cubic()).copy_memory(); });
    writeWebp(clock, thumb2x, dest / ("thumb2x_" + source.stem().string() + ".webp"));
    writeWebp(clock, thumb, dest / ("thumb_" + source.stem().string() + ".webp"));
}

// The decode alone, for the table of stages: the Lanczos3 resize is the rest of the stage
// that includes both.
void decodeOnly(StageClock& clock, const fs::path& source) {
    const std::string bytes = readWhole(source);
    clock.time("decode alone (full size)", [&] {
        return VImage::new_from_buffer(bytes.data(), bytes.size(), "",
                                       VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL))
            .copy_memory()
            .width();
    });
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool stages = std::erase(arguments, "--stages") > 0;
    if (arguments.size() != 2 && arguments.size() != 5) {
        std::cerr << "usage: web_ready_floor SOURCE DEST [DISPLAY THUMB_WIDTH THUMB_HEIGHT] "
                     "[--stages]\n";
        return 2;
    }
    if (VIPS_INIT(argv[0]) != 0) {
        return 1;
    }
    vips_cache_set_max(0);
    vips_concurrency_set(1);
    Sizes sizes;
    if (arguments.size() == 5) {
        sizes = {std::stoi(arguments[2]), std::stoi(arguments[3]), std::stoi(arguments[4])};
    }
    const fs::path dest = arguments[1];
    fs::create_directories(dest);
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(arguments[0])) {
        if (entry.path().extension() == ".jpg") {
            pictures.push_back(entry.path());
        }
    }
    std::sort(pictures.begin(), pictures.end());

    StageClock clock(stages);
    std::atomic<std::size_t> next = 0;
    std::atomic<int> failed = 0;
    std::vector<std::thread> threads;
    const unsigned cores = stages ? 1U : std::max(1U, std::thread::hardware_concurrency());
    for (unsigned core = 0; core < cores; ++core) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < pictures.size(); i = next++) {
                try {
                    makeCopies(clock, pictures[i], dest, sizes);
                    if (stages) {
                        decodeOnly(clock, pictures[i]);
                    }
                } catch (const vips::VError& error) {
                    std::cerr << pictures[i] << ": " << error.what() << "\n";
                    ++failed;
                }
            }
            vips_thread_shutdown();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::cout << pictures.size() - static_cast<std::size_t>(failed.load()) << " pictures, "
              << failed << " failed\n";
    if (stages) {
        clock.print(pictures.size());
    }
    return failed == 0 ? 0 : 1;
}
