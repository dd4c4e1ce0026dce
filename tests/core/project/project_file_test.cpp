/*
 * Checks the project file's record format and the reader that parses it back. formatProjectRecord
 * writes thirteen comma-separated fields, quoting texts and doubling their quotes;
 * renderProjectFile writes one such line per decided picture, each ending in CRLF;
 * ProjectFileReader reads records until atEnd, accepting hand-made spacing and line breaks but
 * throwing ProjectFileError, which names the file and the record, on damaged fields or unsafe
 * names.
 */
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vistrel {
namespace {

using test::readFile;
using test::writeFile;

// A record with every field set, including an empty caption, which the other tests vary one field
// at a time.
ProjectRecord sampleRecord() {
    ProjectRecord record;
    record.pictureNumber = 7;
    record.pictureName = "test0007.jpg";
    record.sourceFolder = "/home/ann/pics";
    record.destinationFolder = "/home/ann/site";
    record.manualCaptions = 1;
    record.captionLinks = 0;
    record.perPage = "6";
    record.prefix = "test";
    record.title = "Summer, 2026";
    record.caption = "";
    record.backgroundName = "marb017.jpg";
    record.textColor = 16777215;
    record.hyperlinkTarget = "/home/ann/site/test0007.jpg";
    return record;
}

class ProjectFileTest : public ::testing::Test {
protected:
    // Writes the content to p.pdx in the temporary folder and reads every record; a
    // ProjectFileError is not caught here, so it reaches the calling test.
    std::vector<ProjectRecord> readAll(const std::string& content) {
        const std::string path = m_dir.str("p.pdx");
        writeFile(path, content);
        ProjectFileReader reader;
        reader.open(path, path);
        std::vector<ProjectRecord> records;
        while (!reader.atEnd()) {
            records.push_back(reader.readRecord());
        }
        return records;
    }

    test::TempDir m_dir;
};

// Numbers and check boxes stand bare while every text, even an empty caption, is quoted; the
// title's comma stays inside its quotes.
TEST(ProjectRecordFormat, FieldsInOrderWithTextsQuoted) {
    EXPECT_EQ(formatProjectRecord(sampleRecord()),
              "7,\"test0007.jpg\",\"/home/ann/pics\",\"/home/ann/site\",1,0,\"6\",\"test\","
              "\"Summer, 2026\",\"\",\"marb017.jpg\",16777215,\"/home/ann/site/test0007.jpg\"");
}

TEST(ProjectRecordFormat, AbsentLinkEndsWithTheCommaAndQuotesAreDoubled) {
    ProjectRecord record = sampleRecord();
    record.hyperlinkTarget.reset();
    record.caption = "the \"old\" pier";
    const std::string line = formatProjectRecord(record);
    // With no link the line ends with the colour and its separating comma, with nothing after it.
    EXPECT_EQ(line.substr(line.size() - 10), ",16777215,");
    EXPECT_NE(line.find(",\"the \"\"old\"\" pier\","), std::string::npos);
}

// A picture decided with the values a record carries.
DecidedPicture decidedFrom(const ProjectRecord& record) {
    DecidedPicture picture;
    picture.number = record.pictureNumber;
    picture.name = record.pictureName;
    picture.caption = record.caption;
    picture.linkTarget = record.hyperlinkTarget;
    // The record's settings travel as one shared PictureValues, from which renderProjectFile takes
    // those fields when it writes the picture's record.
    picture.values = std::make_shared<const PictureValues>(PictureValues{
        record.sourceFolder, record.destinationFolder, record.manualCaptions, record.captionLinks,
        record.perPage, record.prefix, record.title, record.backgroundName, record.textColor});
    return picture;
}

TEST_F(ProjectFileTest, WrittenRecordsReadBackWhole) {
    ProjectRecord first = sampleRecord();
    ProjectRecord second = sampleRecord();
    second.pictureNumber = 8;
    second.caption = "a \"quoted\", comma'd caption";
    second.hyperlinkTarget.reset();
    GalleryPlan plan;
    plan.albums.emplace_back().pictures = {decidedFrom(first), decidedFrom(second)};
    MemorySink sink;
    renderProjectFile(plan, sink, "site.pdx");
    const std::string& text = sink.files.at("site.pdx");
    EXPECT_EQ(text, formatProjectRecord(first) + "\r\n" + formatProjectRecord(second) + "\r\n");
    const auto records = readAll(text);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0], first);
    // An absent link reads back as an empty one.
    second.hyperlinkTarget = "";
    EXPECT_EQ(records[1], second);
}

TEST_F(ProjectFileTest, ReadingRulesForHandMadeFiles) {
    // Leading spaces and anything between a closing quote and the next comma are dropped, and an
    // unquoted text loses its trailing spaces. A lone LF or CR ends a field as a comma does, so
    // the caption stops at the CR and the background follows it. An empty colour reads as 0, and
    // the blank and space-only lines at the end give no records.
    const auto records = readAll(
        // Spaces before fields, text after a closing quote, unquoted texts with trailing
        // spaces, and a record that runs over a lone LF and a lone CR.
        "  1 , \"a.jpg\"junk,src ,\"dst\",1,0,\"2\",\"p\",\"T\",\"cap\",\"bg.gif\",255,\n"
        "2,\"b.jpg\",\"s\",\"d\",0,1,\"6\",\"p\",\"T\",\"x\"\r\"bg\",,\"/l\"\r\n\r\n  \r\n");
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].pictureNumber, 1);
    EXPECT_EQ(records[0].pictureName, "a.jpg");
    EXPECT_EQ(records[0].sourceFolder, "src");
    EXPECT_EQ(records[0].textColor, 255);
    EXPECT_EQ(records[0].hyperlinkTarget, "");
    EXPECT_EQ(records[1].caption, "x");
    EXPECT_EQ(records[1].backgroundName, "bg");
    EXPECT_EQ(records[1].textColor, 0);
    EXPECT_EQ(records[1].hyperlinkTarget, "/l");
}

// A UTF-8 byte order mark before the first record is passed over, so that record reads back equal
// to the sample.
TEST_F(ProjectFileTest, ByteOrderMarkIsSkipped) {
    const auto records = readAll("\xEF\xBB\xBF" + formatProjectRecord(sampleRecord()) + "\r\n");
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0], sampleRecord());
}

// Slash-separated folders inside a picture name are accepted and kept as written, unlike the names
// rejected below.
TEST_F(ProjectFileTest, AnAlbumsPictureIsNamedWithItsFolders) {
    ProjectRecord record = sampleRecord();
    record.pictureName = "2024/06 Paris/c.jpg";
    const auto records = readAll(formatProjectRecord(record) + "\r\n");
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].pictureName, "2024/06 Paris/c.jpg");
}

// A file that is empty or holds only a line break yields no records rather than an error.
TEST_F(ProjectFileTest, EmptyFileHasNoRecords) {
    EXPECT_TRUE(readAll("").empty());
    EXPECT_TRUE(readAll("\r\n").empty());
}

TEST_F(ProjectFileTest, DamagedRecordsNameTheFileAndTheRecord) {
    const std::string good = formatProjectRecord(sampleRecord()) + "\r\n";
    // Each damaged record follows one good one, so every error must name record 2 and the reader's
    // path. The cases cover too few fields, an unclosed quote, numbers with stray text or a
    // decimal part, a check box or colour out of range, picture names that are empty, a dot,
    // absolute, hidden, stepping up, with an empty part or only a folder, and prefixes that are
    // empty or hold dots, a slash or a tab.
    const std::pair<std::string, std::string> cases[] = {
        {"cut short", "3,\"c.jpg\",\"s\",\"d\",0,0\r\n"},
        {"open quote", "3,\"c.jpg\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"never closed\r\n"},
        {"number text", "x3,\"c.jpg\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"number decimal", "3,\"c.jpg\",\"s\",\"d\",0.5,0,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"check box range", "3,\"c.jpg\",\"s\",\"d\",0,7,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"colour range",
         "3,\"c.jpg\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"\",\"b\",99999999999,\"\"\r\n"},
        {"picture path", "3,\"../c.jpg\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"picture dot", "3,\".\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"album step up",
         "3,\"a/../../c.jpg\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"album absolute",
         "3,\"/etc/c.jpg\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"album hidden",
         "3,\".git/c.jpg\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"album empty part",
         "3,\"a//c.jpg\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"album folder only", "3,\"a/\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"prefix dots", "3,\"c.jpg\",\"s\",\"d\",0,0,\"2\",\"..\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"prefix path", "3,\"c.jpg\",\"s\",\"d\",0,0,\"2\",\"a/b\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"prefix empty", "3,\"c.jpg\",\"s\",\"d\",0,0,\"2\",\"\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"prefix tab", "3,\"c.jpg\",\"s\",\"d\",0,0,\"2\",\"a\tb\",\"T\",\"\",\"b\",0,\"\"\r\n"},
        {"picture empty", "3,\"\",\"s\",\"d\",0,0,\"2\",\"p\",\"T\",\"\",\"b\",0,\"\"\r\n"},
    };
    for (const auto& [what, second] : cases) {
        try {
            readAll(good + second);
            ADD_FAILURE() << what << ": no error";
        } catch (const ProjectFileError& error) {
            EXPECT_EQ(error.recordNumber(), 2) << what;
            EXPECT_EQ(error.file(), m_dir.str("p.pdx")) << what;
            EXPECT_NE(std::string(error.what()).find("record 2"), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace vistrel
