/*
 * Checks the two ways pictures are put in order, and how a catalog is built from a source listing.
 * naturalLess and sortByDate are checked on plain lists of names. catalogPictures takes the
 * folder, the listed files, an order, a caption source and a callback that hands out a
 * MetadataReader. The catalog tests give it either a table-backed reader or a callback that
 * throws. They show when metadata is read, and how a picture without a metadata date still finds
 * its place by its file time.
 */
#include "collect/picture_catalog.h"
#include "collect/picture_order.h"
#include "test_support.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Digit runs compare by value, and letters compare without regard to case. So PIC 3.jpg lands
// between pic 2a.jpg and pic 10.jpg, a9b comes before a10b, and pic.jpg follows every numbered
// pic.
TEST(PictureOrder, NaturalOrderReadsNumbersAsNumbers) {
    std::vector<std::string> names = {"pic 10.jpg", "pic 2.jpg",  "Pic 1.jpg",   "pic 02.jpg",
                                      "img.jpg",    "pic 2a.jpg", "pic 100.jpg", "pic.jpg",
                                      "PIC 3.jpg",  "a9b.jpg",    "a10b.jpg"};
    std::sort(names.begin(), names.end(), naturalLess);
    // Equal numbers ("02", "2") fall back to the listing order, so the order is total.
    EXPECT_EQ(names, (std::vector<std::string>{"a9b.jpg", "a10b.jpg", "img.jpg", "Pic 1.jpg",
                                               "pic 02.jpg", "pic 2.jpg", "pic 2a.jpg", "PIC 3.jpg",
                                               "pic 10.jpg", "pic 100.jpg", "pic.jpg"}));
    // Numbers longer than any integer type still compare.
    EXPECT_TRUE(naturalLess("x99999999999999999999999.jpg", "x100000000000000000000000.jpg"));
}

// Dated pictures come first, earliest first. b9 and b10 share a date and come out b9 first, by
// natural name order. The two undated ones follow, also ordered by name.
TEST(PictureOrder, DateOrderPutsUndatedLastAndBreaksTiesByName) {
    std::vector<DatedName> pictures = {
        {"b10.jpg", 200},   {"undated.jpg", std::nullopt}, {"b9.jpg", 200},
        {"early.jpg", 100}, {"a.jpg", std::nullopt},       {"late.jpg", 300},
    };
    sortByDate(pictures);
    std::vector<std::string> names;
    for (const DatedName& picture : pictures) {
        names.push_back(picture.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"early.jpg", "b9.jpg", "b10.jpg", "late.jpg",
                                               "a.jpg", "undated.jpg"}));
}

// Dates by name, as a table; damaged names have metadata that cannot be read.
class TableReader : public MetadataReader {
public:
    std::map<std::string, PictureMetadata> table;
    int reads = 0;
    PictureMetadata read(const std::string& path) override {
        ++reads;
        // Looks up only the bare file name, so the folder in the path is ignored; an unknown name
        // gets a default-constructed PictureMetadata.
        const auto found = table.find(fs::path(path).filename().string());
        return found == table.end() ? PictureMetadata{} : found->second;
    }
};

// The names as the source listing gives them, each read at its own path.
std::vector<SourceFile> listed(const TempDir& dir, const std::vector<std::string>& names) {
    std::vector<SourceFile> files;
    for (const std::string& name : names) {
        files.push_back({name, dir.str(name)});
    }
    return files;
}

// a and c have metadata dates (the 20th and the 10th); b and d have only file times (the 15th and
// the 1st). The order d, c, b, a holds only if both kinds of date are compared as the same local
// time. With caption source FileName, no caption is filled in.
TEST(PictureCatalog, DateTakenFallsBackToTheFileTime) {
    TempDir dir;
    const std::vector<std::string> names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    for (const std::string& name : names) {
        writeFile(dir.path() / name, name);
    }
    TableReader reader;
    const auto local = [](int day) { return wallClockSeconds(2022, 3, day, 12, 0, 0); };
    reader.table["a.jpg"].takenAt = local(20);
    reader.table["c.jpg"].takenAt = local(10);
    // b and d carry no date: their file times, set here in local time, place them.
    const auto setLocalTime = [&](const std::string& name, int day) {
        // tm_year counts from 1900 and tm_mon from 0, so this is March 2022 at noon. tm_isdst -1
        // lets mktime decide whether summer time applies.
        std::tm when{};
        when.tm_year = 122, when.tm_mon = 2, when.tm_mday = day, when.tm_hour = 12;
        when.tm_isdst = -1;
        const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
        // Both access and modification times are set. An ASSERT inside this lambda leaves only the
        // lambda, not the test.
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.str(name).c_str(), times, 0), 0);
    };
    setLocalTime("b.jpg", 15);
    setLocalTime("d.jpg", 1);
    // The callback hands out the one local reader, which outlives the catalog call.
    const auto readerFor = [&]() -> MetadataReader& { return reader; };
    const PictureCatalog catalog = catalogPictures(
        dir.str(), listed(dir, names), PictureOrder::DateTaken, CaptionSource::FileName, readerFor);
    std::vector<std::string> order;
    for (const CatalogEntry& entry : catalog.entries) {
        order.push_back(entry.name);
        EXPECT_EQ(entry.caption, "") << "captions were not asked for";
    }
    EXPECT_EQ(order, (std::vector<std::string>{"d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
}

TEST(PictureCatalog, NameOrderWithFileNameCaptionsReadsNothing) {
    TempDir dir;
    // Name order with file-name captions must never ask for a reader; if it did, the throw would
    // fail the test.
    const auto never = []() -> MetadataReader& { throw std::logic_error("read"); };
    const PictureCatalog catalog =
        catalogPictures(dir.str(), listed(dir, {"b 10.jpg", "b 9.jpg"}), PictureOrder::Name,
                        CaptionSource::FileName, never);
    ASSERT_EQ(catalog.entries.size(), 2U);
    // Plain name order compares characters, so b 10 comes before b 9.
    EXPECT_EQ(catalog.entries[0].name, "b 10.jpg");
}

} // namespace
} // namespace vistrel
