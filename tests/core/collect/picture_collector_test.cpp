#include "collect/picture_collector.h"
#include "common/run_error.h"
#include "run/generation_settings.h"
#include "run_fixture.h"
#include "store/staging_area.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::fileNames;
using test::readFile;
using test::writeFile;

class PictureCollectorTest : public test::RunFixture {
protected:
    PictureCollectorTest() { m_settings.setFilePrefix("photo"); }

    void addSource(const std::string& name) {
        test::writePicture(m_dir.path() / "src" / name, name);
    }
    // Collects into a staging area and puts its files in place, as a finished run does.
    CollectionResult collect() {
        StagingArea staging;
        staging.open(m_settings.destinationFolder());
        CollectionResult result =
            PictureCollector(m_settings.request(), m_host, m_dir.str("app"), staging).collectPictures();
        staging.commit("");
        return result;
    }
};

TEST(PictureNames, NumbersAreZeroFilledToFourDigits) {
    const std::pair<int, const char*> cases[] = {
        {1, "test0001.jpg"},    {9, "test0009.jpg"},      {10, "test0010.jpg"},
        {99, "test0099.jpg"},   {100, "test0100.jpg"},    {999, "test0999.jpg"},
        {1000, "test1000.jpg"}, {10000, "test10000.jpg"}, {12345, "test12345.jpg"},
    };
    for (const auto& [number, name] : cases) {
        EXPECT_EQ(PictureCollector::newPictureName("test", number, "jpg"), name);
    }
}

TEST_F(PictureCollectorTest, NewNamesFollowTheListingOrder) {
    for (const char* name : {"c.jpg", "a.jpg", "B.JPG", "notes.txt"}) {
        addSource(name);
    }
    const CollectionResult result = collect();
    EXPECT_EQ(result.copiedPictures,
              (std::vector<std::string>{"photo0001.jpg", "photo0002.jpg", "photo0003.jpg"}));
    EXPECT_EQ(result.nextNumber, 4);
    EXPECT_EQ(result.extension, "jpg");
    EXPECT_EQ(site("photo0001.jpg"), test::fakePicture("a.jpg"));
    EXPECT_EQ(site("photo0002.jpg"), test::fakePicture("B.JPG"));
    EXPECT_EQ(site("photo0003.jpg"), test::fakePicture("c.jpg"));
    EXPECT_EQ(fileNames(m_dir.path() / "site"),
              (std::vector<std::string>{"Image2.jpg", "homebutt.gif", "image2.jpg", "p2hnext.gif",
                                        "p2hprev.gif", "photo0001.jpg", "photo0002.jpg",
                                        "photo0003.jpg"}));
    EXPECT_TRUE(m_host.questions.empty());
}

TEST_F(PictureCollectorTest, RejectedPicturesUseNoNumber) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        addSource(name);
    }
    m_settings.setAskForEachPicture(Choice::On);
    m_host.answer = [](const Question& q) { return q.file.find("b.jpg") == std::string::npos; };
    const CollectionResult result = collect();
    EXPECT_EQ(result.copiedPictures, (std::vector<std::string>{"photo0001.jpg", "photo0002.jpg"}));
    EXPECT_EQ(site("photo0002.jpg"), test::fakePicture("c.jpg"));
    ASSERT_EQ(m_host.questions.size(), 3U);
    EXPECT_EQ(m_host.questions[0].text, "Use this picture?");
    EXPECT_EQ(m_host.questions[0].title, "Image selection");
    // Each picture is shown before its question.
    EXPECT_EQ(m_host.shownPictures,
              (std::vector<std::string>{m_dir.str("src/a.jpg"), m_dir.str("src/b.jpg"),
                                        m_dir.str("src/c.jpg")}));
}

TEST_F(PictureCollectorTest, RejectingEveryPictureStillCopiesTheFixedImages) {
    addSource("a.jpg");
    m_settings.setAskForEachPicture(Choice::On);
    m_host.answer = [](const Question&) { return false; };
    EXPECT_TRUE(collect().copiedPictures.empty());
    EXPECT_EQ(fileNames(m_dir.path() / "site").size(), 5U);
}

TEST_F(PictureCollectorTest, KeptNamesStayAsListedAndJpegCounts) {
    for (const char* name : {"IMG_7.JPG", "phone.jpeg", "other.gif"}) {
        addSource(name);
    }
    m_settings.setKeepNames(Choice::On);
    EXPECT_EQ(collect().copiedPictures, (std::vector<std::string>{"IMG_7.JPG", "phone.jpeg"}));
    EXPECT_EQ(site("IMG_7.JPG"), test::fakePicture("IMG_7.JPG"));
    EXPECT_EQ(site("phone.jpeg"), test::fakePicture("phone.jpeg"));
}

TEST_F(PictureCollectorTest, NewNamesTakeTheKindsExtensionInLowerCase) {
    for (const char* name : {"IMG_7.JPG", "phone.JPEG"}) {
        addSource(name);
    }
    EXPECT_EQ(collect().copiedPictures,
              (std::vector<std::string>{"photo0001.jpg", "photo0002.jpg"}));
}

TEST_F(PictureCollectorTest, OnlyTheCopiedPicturesAreHandedOn) {
    // Earlier files that a listing of the destination by pattern would also find.
    writeFile(m_dir.path() / "site" / "photo0007.jpg", "old");
    writeFile(m_dir.path() / "site" / "zebra.jpg", "old");
    addSource("a.jpg");
    m_settings.setKeepNames(Choice::On);
    EXPECT_EQ(collect().copiedPictures, (std::vector<std::string>{"a.jpg"}));
}

TEST_F(PictureCollectorTest, GifKindListsOnlyGifs) {
    for (const char* name : {"a.gif", "b.jpg", "c.GIF"}) {
        addSource(name);
    }
    m_settings.setPictureKind(ImageKind::Gif);
    const CollectionResult result = collect();
    EXPECT_EQ(result.copiedPictures, (std::vector<std::string>{"photo0001.gif", "photo0002.gif"}));
}

TEST_F(PictureCollectorTest, BackgroundIsCopiedUnderBothSpellings) {
    writeFile(m_dir.path() / "tiles" / "blue.gif", "GIF89a-blue");
    m_settings.setBackground(m_dir.str("tiles/blue.gif"));
    collect();
    EXPECT_EQ(site("image2.jpg"), "GIF89a-blue");
    EXPECT_EQ(site("Image2.jpg"), "GIF89a-blue");
}

TEST_F(PictureCollectorTest, ExistingCopiesAreReplaced) {
    writeFile(m_dir.path() / "site" / "photo0001.jpg", "earlier run");
    addSource("a.jpg");
    collect();
    EXPECT_EQ(site("photo0001.jpg"), test::fakePicture("a.jpg"));
}

TEST_F(PictureCollectorTest, SameFolderWithNewNamesEnds) {
    for (const char* name : {"a.jpg", "b.jpg"}) {
        addSource(name);
    }
    m_settings.setDestinationFolder(m_dir.str("src"));
    EXPECT_EQ(collect().copiedPictures,
              (std::vector<std::string>{"photo0001.jpg", "photo0002.jpg"}));
    EXPECT_EQ(readFile(m_dir.path() / "src" / "photo0002.jpg"), test::fakePicture("b.jpg"));
    // Without a project naming them, the first run's copies count as the user's pictures:
    // they are published again under numbers of their own and never written over. The
    // background's two names are the gallery's own.
    EXPECT_EQ(collect().copiedPictures,
              (std::vector<std::string>{"photo0003.jpg", "photo0004.jpg", "photo0005.jpg",
                                        "photo0006.jpg"}));
    EXPECT_EQ(readFile(m_dir.path() / "src" / "photo0001.jpg"), test::fakePicture("a.jpg"));
    EXPECT_EQ(readFile(m_dir.path() / "src" / "photo0006.jpg"), test::fakePicture("b.jpg"));
}

TEST_F(PictureCollectorTest, SameFolderWithKeptNamesCopiesNothingOntoItself) {
    addSource("a.jpg");
    m_settings.setDestinationFolder(m_dir.str("src"));
    m_settings.setKeepNames(Choice::On);
    EXPECT_EQ(collect().copiedPictures, (std::vector<std::string>{"a.jpg"}));
    EXPECT_EQ(readFile(m_dir.path() / "src" / "a.jpg"), test::fakePicture("a.jpg"));
}

TEST_F(PictureCollectorTest, MissingFixedImageStopsWithItsNameAndLeavesTheSourceAlone) {
    addSource("a.jpg");
    fs::remove(m_dir.path() / "app" / "homebutt.gif");
    const auto before = test::snapshot(m_dir.path() / "src");
    try {
        collect();
        FAIL() << "expected a RunError";
    } catch (const RunError& error) {
        EXPECT_EQ(error.file(), m_dir.str("app/homebutt.gif"));
        EXPECT_NE(std::string(error.what()).find("homebutt.gif"), std::string::npos);
        EXPECT_FALSE(error.reason().empty());
    }
    EXPECT_EQ(test::snapshot(m_dir.path() / "src"), before);
}

TEST_F(PictureCollectorTest, MissingBackgroundStopsTheCollection) {
    m_settings.setBackground(m_dir.str("nowhere.jpg"));
    EXPECT_THROW(collect(), RunError);
}

} // namespace
} // namespace vistrel
