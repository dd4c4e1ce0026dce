// Captions and dates read from real pictures whose metadata exiv2 (the command) wrote, and
// what a run makes of them.

#include "collect/picture_metadata.h"
#include "page_fixtures.h"
#include "run_fixture.h"
#include "tagged_pictures.h"

#include <gmock/gmock.h>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;

// One row of the caption table: a label printed with any failure, the exiv2 set commands written
// into the row's JPEG, and the caption the reader must return for it.
struct ReaderCase {
    const char* label;
    std::vector<std::string> commands;
    std::string caption;
};

// The rows fix XMP over IPTC and IPTC over the EXIF description. An empty or stock camera
// description passes on to the user comment, and a field wins only when its text survives
// trimming.
TEST(Exiv2MetadataReader, CaptionComesFromTheFirstFieldThatHoldsOne) {
    // Each prefix is a whole exiv2 set command but for its value, and a row appends its text. So
    // exif + " " in the fallback row leaves the description with no text.
    const std::string xmp = "set Xmp.dc.description lang=\"x-default\" ";
    const std::string iptc = "set Iptc.Application2.Caption ";
    const std::string exif = "set Exif.Image.ImageDescription ";
    // The user comment is written with a Unicode charset, so the umlaut row checks that the reader
    // turns it back into the same UTF-8 text.
    const std::string comment = "set Exif.Photo.UserComment charset=Unicode ";
    // In the Latin-1 row, 0xE9 and 0xE8 stand alone, which is not valid UTF-8, so the reader must
    // read the field as Latin-1 and return é and è as UTF-8. In the line-break row, the ends are
    // trimmed and every run of blanks, the newline included, becomes one space.
    const std::vector<ReaderCase> cases = {
        {"XMP only", {xmp + "Sea view"}, "Sea view"},
        {"IPTC only", {iptc + "Harbour at dawn"}, "Harbour at dawn"},
        {"EXIF description only", {exif + "Market"}, "Market"},
        {"EXIF user comment only", {comment + "Grüße aus Köln"}, "Grüße aus Köln"},
        {"all differ: XMP wins", {exif + "C", iptc + "B", xmp + "A"}, "A"},
        {"IPTC before EXIF", {exif + "C", iptc + "B"}, "B"},
        {"UTF-8 text", {iptc + "Café ü 東京"}, "Café ü 東京"},
        {"Latin-1 text", {exif + "Caf\xe9 cr\xe8me"}, "Café crème"},
        {"line breaks and runs of spaces", {xmp + "  two\n  lines  "}, "two lines"},
        {"empty EXIF description falls back", {exif + " ", comment + "Kept"}, "Kept"},
        {"camera placeholder", {exif + "OLYMPUS DIGITAL CAMERA"}, ""},
        {"placeholder falls through", {exif + "SONY DSC", comment + "Real one"}, "Real one"},
        {"nothing written", {}, ""},
    };
    TempDir dir;
    const auto reader = makeExiv2MetadataReader();
    int index = 0;
    for (const ReaderCase& row : cases) {
        // Every row gets its own file (case0.jpg, case1.jpg and so on), so no row reads tags left
        // by an earlier one.
        const fs::path picture = dir.path() / ("case" + std::to_string(index++) + ".jpg");
        makeTaggedJpeg(picture, row.commands);
        const PictureMetadata metadata = reader->read(picture.string());
        EXPECT_EQ(metadata.caption, row.caption) << row.label;
        // Every file here is intact, so no row may be flagged damaged, not even the one with
        // nothing written.
        EXPECT_FALSE(metadata.damaged) << row.label;
    }
}

// damageExifSegment makes the JPEG's EXIF unreadable. The reader must then flag the file damaged
// and give no caption, not even the one that was written.
TEST(Exiv2MetadataReader, DamagedOrForeignFilesNeverThrow) {
    TempDir dir;
    const auto reader = makeExiv2MetadataReader();
    makeTaggedJpeg(dir.path() / "broken.jpg", {"set Exif.Image.ImageDescription Lost"});
    damageExifSegment(dir.path() / "broken.jpg");
    const PictureMetadata broken = reader->read(dir.str("broken.jpg"));
    EXPECT_TRUE(broken.damaged);
    EXPECT_EQ(broken.caption, "");

    // A file that is no picture, and one that is gone: no caption, and no exception.
    writeFile(dir.path() / "notes.jpg", "just text");
    // read must return rather than throw, both for text named .jpg and for a path that does not
    // exist; an exception here fails the test.
    EXPECT_EQ(reader->read(dir.str("notes.jpg")).caption, "");
    EXPECT_EQ(reader->read(dir.str("gone.jpg")).caption, "");
}

// The EXIF date must equal wallClockSeconds of the same fields, with no time-zone shift. An
// all-zero date means no date and yields nullopt.
TEST(Exiv2MetadataReader, DateTakenIsReadAsWallClockTime) {
    TempDir dir;
    const auto reader = makeExiv2MetadataReader();
    makeTaggedJpeg(dir.path() / "dated.jpg",
                   {"set Exif.Photo.DateTimeOriginal 2021:06:05 14:30:09"});
    EXPECT_EQ(reader->read(dir.str("dated.jpg")).takenAt, wallClockSeconds(2021, 6, 5, 14, 30, 9));
    makeTaggedJpeg(dir.path() / "zero.jpg",
                   {"set Exif.Photo.DateTimeOriginal 0000:00:00 00:00:00"});
    EXPECT_EQ(reader->read(dir.str("zero.jpg")).takenAt, std::nullopt);
}

TEST(CaptionText, FieldsBecomeTrimmedUtf8) {
    // The padded row is built with an explicit length of 11 so its three NULs stay in the
    // std::string; a bare literal would end at the first one. In the broken row, 0xC3 is not
    // followed by a continuation byte, so the whole field is read as Latin-1: 0xC3 becomes C3 83
    // and '(' stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {std::string("  padded\0\0\0", 11), "padded"},
        {"\xe9t\xe9", "été"},                         // Latin-1
        {"été", "été"},                               // UTF-8 stays
        {"\xc3\x28", "\xc3\x83("},                    // broken UTF-8 is read as Latin-1
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"}, // a UTF-16 half is not UTF-8
        {"\t\r\n ", ""},
        {"MINOLTA DIGITAL CAMERA", ""},
    };
    for (const auto& [bytes, caption] : cases) {
        // Streaming the raw bytes shows which row failed.
        EXPECT_EQ(captionFromField(bytes), caption) << bytes;
    }
}

// 86401 is one day of 86400 seconds plus one, counted from 1970 as if the wall-clock time were
// UTC. The leap day of 2024 must be accepted.
TEST(CaptionText, ExifDatesAreCheckedBeforeUse) {
    EXPECT_EQ(takenAtFromExifText("1970:01:02 00:00:01"), 86401);
    EXPECT_EQ(takenAtFromExifText("2024:02:29 23:59:59"),
              wallClockSeconds(2024, 2, 29, 23, 59, 59));
    // Rejected: empty text, the form with blanks in place of digits, month 13, dashes instead of
    // colons, a letter in the year, and the all-zero date.
    for (const char* bad : {"", "    :  :     :  :  ", "2024:13:01 00:00:00", "2024-01-01",
                            "20x4:01:01 00:00:00", "0000:00:00 00:00:00"}) {
        EXPECT_EQ(takenAtFromExifText(bad), std::nullopt) << bad;
    }
}

// Four pictures go into src. a carries an XMP caption with markup. b carries an EXIF caption that
// is then damaged, plus a sidecar b.txt. c has no metadata but a sidecar named c.jpg.txt. d has
// nothing at all.
class CaptionsFromPicturesRun : public RunFixture {
protected:
    CaptionsFromPicturesRun() {
        m_settings.setCaptionSource(CaptionSource::Metadata);
        m_settings.setKeepNames(Choice::On);
        makeTaggedJpeg(m_dir.path() / "src" / "a.jpg",
                       {"set Xmp.dc.description lang=\"x-default\" Tom <b>&</b> Jerry"});
        makeTaggedJpeg(m_dir.path() / "src" / "b.jpg", {"set Exif.Image.ImageDescription Lost"});
        damageExifSegment(m_dir.path() / "src" / "b.jpg");
        // The literal is split because F is a hex digit: written as one piece, the F of From would
        // run into the \xBF escape. The file starts with a UTF-8 byte order mark and ends in a
        // newline, and neither may reach the caption.
        writeFile(m_dir.path() / "src" / "b.txt", "\xEF\xBB\xBF"
                                                  "From the text file\n");
        makeTaggedJpeg(m_dir.path() / "src" / "c.jpg", {});
        writeFile(m_dir.path() / "src" / "c.jpg.txt", "Named after the picture");
        makeTaggedJpeg(m_dir.path() / "src" / "d.jpg", {});
    }

    // Runs the gallery with the Exiv2 reader installed and stores its fallback count in
    // m_fallbacks, which stays -1 until this has run.
    RunOutcome runWithReader() {
        GalleryRun run(m_settings, m_host, m_dir.str("app"));
        run.setMetadataReader(makeExiv2MetadataReader());
        const RunOutcome outcome = run.run();
        m_fallbacks = run.metadataFallbacks();
        return outcome;
    }

    // Captions are searched for in both pages together, so a test need not know which page each
    // picture lands on.
    std::string pages() const { return site("test1.htm") + site("test2.htm"); }

    int m_fallbacks = -1;
};

// a's caption is HTML-escaped, b falls back to b.txt, c to c.jpg.txt, and d to its own name. The
// run counts one fallback, reports one picture with metadata, and writes captions=metadata into
// the options file.
TEST_F(CaptionsFromPicturesRun, CaptionsAreEscapedFallBackAndSurviveRegenerating) {
    ASSERT_EQ(runWithReader(), RunOutcome::Finished);
    const std::string first = pages();
    using ::testing::HasSubstr;
    EXPECT_THAT(first, HasSubstr(captionLine("a.jpg", "Tom &lt;b&gt;&amp;&lt;/b&gt; Jerry")));
    EXPECT_THAT(first, HasSubstr(captionLine("b.jpg", "From the text file")));
    EXPECT_THAT(first, HasSubstr(captionLine("c.jpg", "Named after the picture")));
    EXPECT_THAT(first, HasSubstr(captionLine("d.jpg", "d.jpg")));
    EXPECT_EQ(m_fallbacks, 1);
    EXPECT_THAT(m_host.events, ::testing::Contains(HasSubstr("1 pictures have metadata")));
    EXPECT_THAT(site("test.options"), HasSubstr("captions=metadata\n"));

    // The captions live in the project: laying it out again reads no picture.
    fs::remove_all(m_dir.path() / "src");
    // Regenerates from the saved project test.pdx with modification on. run() from the fixture
    // installs no metadata reader, yet the pages must come out byte for byte as before.
    m_settings.setModifyExisting(Choice::On);
    m_settings.setSelectedProject("test.pdx");
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(pages(), first);
}

// With manual captions on, each of the four pictures gets a prompt whose default is the caption
// the run would otherwise use, already escaped. Only the first prompt is answered, and the typed
// text reaches the page unescaped.
TEST_F(CaptionsFromPicturesRun, TypingCaptionsStartsFromThePicturesOwn) {
    m_settings.setManualCaptions(Choice::On);
    m_host.promptAnswers = {"Typed <i>one</i>"};
    ASSERT_EQ(runWithReader(), RunOutcome::Finished);
    ASSERT_EQ(m_host.prompts.size(), 4U);
    EXPECT_EQ(m_host.prompts[0].defaultText, "Tom &lt;b&gt;&amp;&lt;/b&gt; Jerry");
    EXPECT_EQ(m_host.prompts[1].defaultText, "From the text file");
    EXPECT_EQ(m_host.prompts[3].defaultText, "d.jpg");
    EXPECT_THAT(pages(), ::testing::HasSubstr(captionLine("a.jpg", "Typed <i>one</i>")));
}

} // namespace
} // namespace vistrel
