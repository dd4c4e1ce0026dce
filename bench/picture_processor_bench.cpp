// Runs the web-ready picture processor over every .jpg in a folder, for
// bench/web_ready_pictures.py: writes into DEST/web and DEST/thumbs (1x and 2x), prints how
// many pictures came out and how many failed.
//
//     picture_processor_bench SOURCE DEST [THREADS] [VIPS_THREADS]

#include "make/picture_processor.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vips/vips.h>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: picture_processor_bench SOURCE DEST [THREADS] [VIPS_THREADS]\n";
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path dest = argv[2];
    const int threads = argc > 3 ? std::stoi(argv[3]) : 0;
    fs::create_directories(dest / "web");
    fs::create_directories(dest / "thumbs");

    std::vector<vistrel::PictureJob> jobs;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.path().extension() == ".jpg") {
            vistrel::PictureJob job;
            job.sourcePath = entry.path().string();
            job.displayStem = (dest / "web" / entry.path().stem()).string();
            job.thumbStem = (dest / "thumbs" / entry.path().stem()).string();
            job.thumb2xStem = (dest / "thumbs" / (entry.path().stem().string() + "@2x")).string();
            job.thumbWidth = 367;
            job.thumbHeight = 275;
            jobs.push_back(job);
        }
    }
    std::sort(jobs.begin(), jobs.end(),
              [](const auto& a, const auto& b) { return a.sourcePath < b.sourcePath; });

    try {
        const auto processor = vistrel::makeVipsPictureProcessor(threads);
        // Lets the script compare thread counts inside each picture; the processor's own
        // choice stands unless one is given.
        if (argc > 4) {
            vips_concurrency_set(std::stoi(argv[4]));
        }
        const auto outcomes = processor->process(jobs, nullptr);
        const auto failed = std::count_if(outcomes.begin(), outcomes.end(),
                                          [](const auto& outcome) { return !outcome.ok; });
        std::cout << outcomes.size() - failed << " pictures, " << failed << " failed\n";
        return failed == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
