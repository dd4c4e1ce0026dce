/*
 * Runs the whole generator through RunFixture with a scripted host and checks what each picture
 * decision leaves behind: caption prompts, the link picker's Done, Skip and Cancel, the gallery
 * pages, the table of contents and the project file's records. Each test sets the settings and
 * queues the host's answers before run(), which consumes them picture by picture, then reads the
 * written files through site(). Two pictures go on each page here, so test1.htm holds the first
 * two and test2.htm the rest.
 */
#include "page_fixtures.h"
#include "run_fixture.h"

namespace vistrel {
namespace {

using namespace test;

class PictureDecisionTest : public RunFixture {
protected:
    // The project file's records, one text per line.
    std::vector<std::string> records() {
        // Splits on CRLF, which the project writer puts after every record; the last CRLF brings
        // start exactly to the text's size, so no empty entry follows it.
        std::vector<std::string> lines;
        const std::string text = site("test.pdx");
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
};

// Each prompt offers the previous answer as its default, and the first prompt a fixed text; & and
// < in captions pass through as typed. The third record reads manual captions 1, caption links 0,
// two a page, prefix test, the default title and caption Harbour.
TEST_F(PictureDecisionTest, ManualCaptionsOfferTheLastAnswer) {
    addPictures(3);
    m_settings.setManualCaptions(Choice::On);
    m_host.promptAnswers = {"Sunset", "Lake & <hills>", "Harbour"};
    run();
    ASSERT_EQ(m_host.prompts.size(), 3U);
    EXPECT_EQ(m_host.prompts[0].prompt, "Enter Caption for picture");
    EXPECT_EQ(m_host.prompts[0].title, "Enter the Picture Caption");
    EXPECT_EQ(m_host.prompts[0].defaultText, "First image caption");
    EXPECT_EQ(m_host.prompts[1].defaultText, "Sunset");
    EXPECT_EQ(m_host.prompts[2].defaultText, "Lake & <hills>");
    EXPECT_EQ(
        site("test1.htm"),
        crlf(join({galleryHead(1),
                   {pictureLine("test0001.jpg", "test0001.jpg", "505", "379", "Sunset"),
                    captionLine("test0001.jpg", "Sunset"),
                    pictureLine("test0002.jpg", "test0002.jpg", "505", "379", "Lake & <hills>"),
                    captionLine("test0002.jpg", "Lake & <hills>")},
                   galleryEnd()})));
    EXPECT_EQ(site("test0.htm"),
              crlf(join({tocHead(),
                         {tocEntry("test1.htm", "Sunset"), tocEntry("test1.htm", "Lake & <hills>"),
                          tocEntry("test2.htm", "Harbour")}})));
    EXPECT_NE(records()[2].find(",1,0,\"2\",\"test\",\"" + kDefaultTitle + "\",\"Harbour\","),
              std::string::npos);
}

TEST_F(PictureDecisionTest, EmptyCaptionStopsThePromptsAndUsesTheFileName) {
    addPictures(3);
    m_settings.setManualCaptions(Choice::On);
    // A single empty answer ends prompting for the whole run: the option is switched off and every
    // caption falls back to the picture's file name.
    m_host.promptAnswers = {""};
    run();
    EXPECT_EQ(m_host.prompts.size(), 1U);
    EXPECT_EQ(m_settings.manualCaptions(), Choice::Off);
    EXPECT_EQ(site("test0.htm"), crlf(join({tocHead(),
                                            {tocEntry("test1.htm", "test0001.jpg"),
                                             tocEntry("test1.htm", "test0002.jpg"),
                                             tocEntry("test2.htm", "test0003.jpg")}})));
    // The option was turned off before the first record was written.
    for (const std::string& record : records()) {
        // Matches the destination folder's closing quote, then manual captions 0, caption links 0
        // and two a page.
        EXPECT_NE(record.find("\",0,0,\"2\","), std::string::npos) << record;
    }
}

TEST_F(PictureDecisionTest, PickerDoneSkipAndCancel) {
    addPictures(4);
    writeFile(m_dir.path() / "docs" / "notes.htm", "<p>notes</p>");
    const std::string notes = m_dir.str("docs/notes.htm");
    m_settings.setCaptionLinks(Choice::On);
    EXPECT_TRUE(m_settings.linkPickerWanted());
    // Done copies the chosen file into the site under its own name and links the picture and its
    // caption to it; Skip and Cancel leave a picture linked to itself.
    m_host.pickerResults = {
        {PickerButton::Done, notes}, {PickerButton::Skip, {}}, {PickerButton::Cancel, {}}};
    run();

    // Cancel on the third picture: the fourth gets no picker and the box ends off.
    EXPECT_EQ(m_host.pickerShown, 3);
    EXPECT_EQ(m_settings.captionLinks(), Choice::Off);
    EXPECT_FALSE(m_settings.linkPickerWanted());
    EXPECT_EQ(site("notes.htm"), "<p>notes</p>");
    EXPECT_EQ(site("test1.htm"),
              crlf(join({galleryHead(1),
                         {pictureLine("notes.htm", "test0001.jpg", "505", "379", "test0001.jpg"),
                          captionLine("notes.htm", "test0001.jpg"),
                          pictureLine("test0002.jpg", "test0002.jpg", "505", "379", "test0002.jpg"),
                          captionLine("test0002.jpg", "test0002.jpg")},
                         galleryEnd()})));
    EXPECT_EQ(site("test2.htm"),
              crlf(join({galleryHead(2),
                         {pictureLine("test0003.jpg", "test0003.jpg", "505", "379", "test0003.jpg"),
                          captionLine("test0003.jpg", "test0003.jpg"),
                          pictureLine("test0004.jpg", "test0004.jpg", "505", "379", "test0004.jpg"),
                          captionLine("test0004.jpg", "test0004.jpg")},
                         galleryEnd()})));
    const auto lines = records();
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_NE(lines[0].find("\",0,1,\"2\","), std::string::npos);
    // The record keeps the chosen file's source path, not its copy in the site; the 3 counts the
    // comma and the two quotes.
    EXPECT_EQ(lines[0].substr(lines[0].size() - notes.size() - 3), ",\"" + notes + "\"");
    // Skip stores the picture's own copy in the site as its link.
    const std::string selfLink = ",\"" + sitePath("test0002.jpg") + "\"";
    EXPECT_EQ(lines[1].substr(lines[1].size() - selfLink.size()), selfLink);
    // The third record was written after Cancel, with the box still on; the fourth after
    // the step had turned it off.
    EXPECT_NE(lines[2].find("\",0,1,\"2\","), std::string::npos);
    EXPECT_NE(lines[3].find("\",0,0,\"2\","), std::string::npos);
}

TEST_F(PictureDecisionTest, DoneWithNothingEverChosenCountsAsSkip) {
    addPictures(2);
    m_settings.setCaptionLinks(Choice::On);
    // No picker results are queued, yet the picker is shown for both pictures; Done with nothing
    // ever chosen acts as Skip, so caption links stay on.
    run();
    EXPECT_EQ(m_host.pickerShown, 2);
    EXPECT_EQ(site("test1.htm"),
              crlf(join({galleryHead(1),
                         {pictureLine("test0001.jpg", "test0001.jpg", "505", "379", "test0001.jpg"),
                          captionLine("test0001.jpg", "test0001.jpg"),
                          pictureLine("test0002.jpg", "test0002.jpg", "505", "379", "test0002.jpg"),
                          captionLine("test0002.jpg", "test0002.jpg")},
                         galleryEnd()})));
    EXPECT_EQ(m_settings.captionLinks(), Choice::On);
}

TEST_F(PictureDecisionTest, DoneKeepsTheLastChosenFile) {
    addPictures(2);
    writeFile(m_dir.path() / "docs" / "map.pdf", "pdf");
    m_settings.setCaptionLinks(Choice::On);
    // The second Done has no file and reuses map.pdf, chosen before.
    m_host.pickerResults = {{PickerButton::Done, m_dir.str("docs/map.pdf")},
                            {PickerButton::Done, {}}};
    run();
    EXPECT_EQ(site("test1.htm"),
              crlf(join({galleryHead(1),
                         {pictureLine("map.pdf", "test0001.jpg", "505", "379", "test0001.jpg"),
                          captionLine("map.pdf", "test0001.jpg"),
                          pictureLine("map.pdf", "test0002.jpg", "505", "379", "test0002.jpg"),
                          captionLine("map.pdf", "test0002.jpg")},
                         galleryEnd()})));
}

TEST_F(PictureDecisionTest, LinkToAFileAlreadyInTheSiteIsNotCopied) {
    addPictures(2);
    m_settings.setCaptionLinks(Choice::On);
    // The second picture links to the first one's copy: source and target are one file.
    m_host.pickerResults = {{PickerButton::Skip, {}},
                            {PickerButton::Done, sitePath("test0001.jpg")}};
    ASSERT_EQ(run(), RunOutcome::Finished);
    // The first picture's copy still holds its source's bytes: naming it as a link target neither
    // copied over it nor failed the run.
    EXPECT_EQ(site("test0001.jpg"), fakePicture("pic01.jpg"));
    EXPECT_NE(site("test1.htm").find(captionLine("test0001.jpg", "test0002.jpg")),
              std::string::npos);
}

} // namespace
} // namespace vistrel
