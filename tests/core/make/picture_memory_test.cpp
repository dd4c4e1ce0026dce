// The memory pictures take while they are made: what a header lets the maker expect, and
// the budget that pictures made side by side share.

#include "decode_cost.h"
#include "make/picture_processor.h"
#include "parallel_jobs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace vistrel {
namespace {

DecodeShape still(const char* loader, int width, int height) {
    DecodeShape shape;
    shape.loader = loader;
    shape.width = width;
    shape.height = height;
    return shape;
}

DecodeShape interlaced(DecodeShape shape) {
    shape.interlaced = true;
    shape.chromaSubsampling = "4:2:0";
    return shape;
}

DecodeShape coded(DecodeShape shape, const char* compression) {
    shape.compression = compression;
    return shape;
}

struct CostCase {
    const char* label;
    DecodeShape shape;
    bool fits;
};

TEST(DecodeCost, LargestAllowedPicturesFitTheBudgetOnlyWhereDecodedInLines) {
    // 14000 x 14200 is just below the default limit of 200 megapixels.
    const std::vector<CostCase> cases = {
        {"baseline JPEG", still("jpegload_buffer", 14000, 14200), true},
        {"PNG", still("pngload_buffer", 14000, 14200), true},
        {"WebP", still("webpload_buffer", 14000, 14200), true},
        {"progressive JPEG", interlaced(still("jpegload_buffer", 14000, 14200)), false},
        {"interlaced PNG", interlaced(still("pngload_buffer", 14000, 14200)), false},
        {"GIF", still("gifload_buffer", 14000, 14200), false},
        {"HEIC", coded(still("heifload_buffer", 14000, 14200), "hevc"), false},
        {"BMP", still("magickload_buffer", 14000, 14200), false},
        // A phone's largest photographs.
        {"48 MP HEIC", coded(still("heifload_buffer", 8064, 6048), "hevc"), true},
        {"200 MP JPEG", still("jpegload_buffer", 16320, 12240), true},
    };
    for (const CostCase& row : cases) {
        EXPECT_EQ(decodeCost(row.shape) <= kPictureMemoryBudget, row.fits) << row.label;
    }
}

TEST(DecodeCost, FileAndFramesAddToTheCost) {
    DecodeShape picture = still("pngload_buffer", 4000, 3000);
    const std::uint64_t alone = decodeCost(picture);
    picture.fileBytes = 50'000'000;
    EXPECT_EQ(decodeCost(picture), alone + 50'000'000);

    for (const char* loader : {"webpload_buffer", "gifload_buffer"}) {
        DecodeShape animation = still(loader, 2000, 2000);
        animation.frames = 2;
        const std::uint64_t twoFrames = decodeCost(animation);
        animation.frames = 40;
        const std::uint64_t fortyFrames = decodeCost(animation);
        EXPECT_GT(fortyFrames, twoFrames + 38 * 2000 * 2000) << loader;
        // Decoded at the size of its largest copy: a smaller copy takes less.
        animation.displayLongEdge = 500;
        EXPECT_LT(decodeCost(animation), fortyFrames) << loader;
    }
}

// Runs jobs of these sizes on threads threads, each reserving its size in two steps as the
// maker does; returns false if ever the shares held together passed the total while more
// than one job held one.
bool sharesStayWithin(std::uint64_t total, const std::vector<std::uint64_t>& sizes, int threads) {
    MemoryBudget budget(total);
    std::mutex mutex;
    std::vector<std::uint64_t> holding;
    bool within = true;
    runInParallel(
        sizes.size(), threads,
        [&](std::size_t index) {
            MemoryBudget::Reservation share(budget);
            {
                const auto admission = budget.admission();
                share.growTo(sizes[index] / 2);
                share.growTo(sizes[index]);
            }
            {
                std::lock_guard lock(mutex);
                holding.push_back(sizes[index]);
                const std::uint64_t held =
                    std::accumulate(holding.begin(), holding.end(), std::uint64_t{0});
                within = within && (held <= total || holding.size() == 1);
            }
            for (int turn = 0; turn < 200; ++turn) {
                std::this_thread::yield();
            }
            std::lock_guard lock(mutex);
            holding.erase(std::find(holding.begin(), holding.end(), sizes[index]));
        },
        nullptr, nullptr);
    return within;
}

TEST(MemoryBudget, SharesHeldTogetherStayWithinTheTotal) {
    const std::vector<std::uint64_t> even(40, 60);
    EXPECT_TRUE(sharesStayWithin(100, even, 4));
    EXPECT_TRUE(sharesStayWithin(130, even, 4));
    // A share beyond the total is held alone; the small ones around it still run.
    std::vector<std::uint64_t> mixed;
    for (int i = 0; i < 10; ++i) {
        mixed.insert(mixed.end(), {150, 20, 30, 40});
    }
    EXPECT_TRUE(sharesStayWithin(100, mixed, 4));
}

TEST(MemoryBudget, ShareIsGivenBackWhenItEnds) {
    MemoryBudget budget(100);
    {
        MemoryBudget::Reservation first(budget);
        first.growTo(80);
        first.growTo(40);
        EXPECT_EQ(first.bytes(), 80U);
    }
    // Would wait for ever if the first share were still held.
    MemoryBudget::Reservation second(budget);
    second.growTo(100);
    EXPECT_EQ(second.bytes(), 100U);
}

} // namespace
} // namespace vistrel
