/*
 * Tests a second run over a gallery already generated: the first run writes the site and its
 * project file, then the window is switched to modify that project and run again. The checks cover
 * the pages and project file the second run leaves, the questions, prompts and picker it shows,
 * which settings the project overrides, and how the run refuses an empty, missing, damaged or
 * incomplete project while keeping the site as it was. Every test first builds its gallery, then
 * changes settings or files, then runs again.
 */
#include "page_fixtures.h"
#include "project/project_file_reader.h"
#include "run_fixture.h"

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Fixture whose helpers put each test into the state of a finished first run, ready for a modify
// run.
class ModifyRunTest : public RunFixture {
protected:
    // A new run of `pictures` pictures, then the window set up to modify its project.
    void generateThenSelect(int pictures, const std::string& perPage = "2") {
        // The pictures must exist and the layout must be set before the first run, because that
        // run writes the project the later runs read.
        addPictures(pictures);
        m_settings.setPicturesPerPage(pageLayoutFromText(perPage));
        // A first run that did not finish leaves no test.pdx, so the rest of the test would be
        // meaningless; ASSERT stops it here.
        ASSERT_EQ(run(), RunOutcome::Finished);
        selectProject("test.pdx");
    }

    void selectProject(const std::string& name) {
        // A fresh host clears what the first run recorded, so later checks on questions, prompts
        // and events see only the next run.
        m_host = ScriptedHost();
        m_settings.setModifyExisting(Choice::On);
        m_settings.setSelectedProject(name);
    }

    std::map<std::string, std::string> pages() {
        std::map<std::string, std::string> files = snapshot(m_dir.path() / "site");
        // Only pages are compared, so pictures, the project file and other files in the site play
        // no part.
        std::erase_if(files, [](const auto& file) { return !file.first.ends_with(".htm"); });
        return files;
    }
};

// An unchanged modify run must rewrite the site byte for byte, ask exactly the two default
// questions with an empty title, and open the contents page.
TEST_F(ModifyRunTest, RegeneratesTheSamePagesAndProject) {
    generateThenSelect(3);
    const auto before = snapshot(m_dir.path() / "site");
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(snapshot(m_dir.path() / "site"), before);
    ASSERT_EQ(m_host.questions.size(), 2U);
    EXPECT_EQ(m_host.questions[0].text, "Use default captions?");
    EXPECT_EQ(m_host.questions[1].text, "Use default hyperlinks?");
    EXPECT_EQ(m_host.questions[0].title, "");
    EXPECT_EQ(m_host.openedPage, sitePath("test0.htm"));
}

// Three pictures first laid out two per page (test1, test2) and then six per page all fit on
// test1.
TEST_F(ModifyRunTest, SixPerPageEndsWithTheRowTail) {
    generateThenSelect(3);
    m_settings.setPicturesPerPage(PageLayout::Six);
    run();
    const std::string n1 = "test0001.jpg", n2 = "test0002.jpg", n3 = "test0003.jpg";
    // Pictures come two to a row with their caption row after it; the third picture's row and
    // caption row are followed by the closing rows this layout ends with.
    EXPECT_EQ(site("test1.htm"),
              crlf(join({galleryHead(1),
                         {kTableStart, "<tr>", pictureCell(n1, n1, "367", "275", n1),
                          pictureCell(n2, n2, "367", "275", n2), "</tr>", sixCaptionCell(n1, n1),
                          sixCaptionCell(n2, n2), "</tr>", pictureCell(n3, n3, "367", "275", n3),
                          "</tr>", sixCaptionCell(n3, n3), "</tr>", "</tr>", "</tr>"}})));
    EXPECT_EQ(site("test0.htm"), crlf(join({tocHead(),
                                            {tocEntry("test1.htm", n1), tocEntry("test1.htm", n2),
                                             tocEntry("test1.htm", n3)},
                                            tocEnd()})));
    // The old second page would lead past the new last page: it goes.
    EXPECT_FALSE(siteHas("test2.htm"));
    // No tfile.dat may be left in the site after the run.
    EXPECT_FALSE(siteHas("tfile.dat"));
}

// Fourteen pictures at two per page make seven gallery pages; at twelve per page only two remain.
TEST_F(ModifyRunTest, AnotherLayoutGivesTheNewRunsPages) {
    generateThenSelect(14);
    m_settings.setPicturesPerPage(PageLayout::Twelve);
    m_settings.setScale(0.5);
    run();
    const auto regenerated = pages();

    // The same pictures generated anew with that layout, in a folder of their own.
    m_host = ScriptedHost();
    // A plain new run into an empty folder gives the reference pages to compare with the
    // regenerated ones.
    m_settings.setModifyExisting(Choice::Off);
    m_settings.setSourceFolder(m_dir.str("src"));
    m_settings.setDestinationFolder(m_dir.str("fresh"));
    // The background is set to match the project's image2.jpg, so the two runs' pages can be
    // equal.
    m_settings.setBackground(m_dir.str("app/image2.jpg"));
    fs::create_directories(m_dir.path() / "fresh");
    run();
    auto fresh = snapshot(m_dir.path() / "fresh");
    std::erase_if(fresh, [](const auto& file) { return !file.first.ends_with(".htm"); });
    // The earlier two-per-page layout's pages past the new last page are gone.
    EXPECT_EQ(regenerated, fresh);
}

// The title, prefix and text colour come from the project; the window's layout and scale are kept.
TEST_F(ModifyRunTest, ProjectValuesOverrideTheWindowButNotLayoutOrScale) {
    m_settings.setPageTitle("Holiday");
    m_settings.setFilePrefix("hol");
    m_settings.setTextColor(0x0000FF);
    generateThenSelect(1);
    // The first run used the prefix hol, so its project is hol.pdx, not test.pdx.
    m_settings.setSelectedProject("hol.pdx");
    m_settings.setPageTitle("Other title");
    m_settings.setFilePrefix("other");
    m_settings.setTextColor(0);
    m_settings.setScale(0.5);
    run();
    EXPECT_EQ(m_settings.pageTitle(), "Holiday");
    EXPECT_EQ(m_settings.filePrefix(), "hol");
    // The stored colour 0x0000FF appears in the pages as FF0000.
    EXPECT_EQ(m_settings.textColor(), 0x0000FF);
    // The background is reduced to the bare file name held in the project.
    EXPECT_EQ(m_settings.background(), "image2.jpg");
    const std::string name = "hol0001.jpg";
    EXPECT_EQ(
        site("hol1.htm"),
        crlf(join({galleryHead(1, "hol", "Holiday", "FF0000"),
                   {pictureLine(name, name, "252", "190", name), captionLine(name, name, "FF0000")},
                   galleryEnd()})));
    // The window's changed prefix must not produce pages or a project under that name.
    EXPECT_FALSE(siteHas("other0.htm"));
    EXPECT_FALSE(siteHas("other.pdx"));
}

// Declining the default captions on the second run must prompt once per picture, with each stored
// caption as the default text.
TEST_F(ModifyRunTest, StoredCaptionsAreOfferedWhenNotReused) {
    m_settings.setManualCaptions(Choice::On);
    m_host.promptAnswers = {"Old A", "Old B"};
    generateThenSelect(2);
    // Every question is answered yes except the one about default captions.
    m_host.answer = [](const Question& q) { return q.id != QuestionId::UseDefaultCaptions; };
    m_host.promptAnswers = {"New A", ""};
    run();
    ASSERT_EQ(m_host.prompts.size(), 2U);
    EXPECT_EQ(m_host.prompts[0].defaultText, "Old A");
    EXPECT_EQ(m_host.prompts[1].defaultText, "Old B");
    // An empty answer falls back to the file name.
    EXPECT_EQ(
        site("test0.htm"),
        crlf(join(
            {tocHead(), {tocEntry("test1.htm", "New A"), tocEntry("test1.htm", "test0002.jpg")}})));
    // The new caption is stored quoted in the project file.
    EXPECT_NE(site("test.pdx").find(",\"New A\","), std::string::npos);
}

// A hand-written one-picture record whose caption field (the tenth) is empty; the fifth field 1
// turns manual captions on, as in the opening tests.
TEST_F(ModifyRunTest, ReusedCaptionsAskNothingAndKeepEmptyOnes) {
    writeFile(m_dir.path() / "site" / "test.pdx",
              "1,\"a.jpg\",\"s\",\"" + m_dir.str("site") +
                  "\",1,0,\"2\",\"test\",\"T\",\"\",\"image2.jpg\",0,\"" + m_dir.str("site") +
                  "/a.jpg\"\r\n");
    writeFile(m_dir.path() / "site" / "a.jpg", "a.jpg");
    selectProject("test.pdx");
    run();
    // Reusing the default captions shows no prompt, and the empty caption stays empty instead of
    // falling back to the file name.
    EXPECT_TRUE(m_host.prompts.empty());
    EXPECT_EQ(site("test0.htm"), crlf(join({tocHead("T"), {tocEntry("test1.htm", "")}})));
    EXPECT_NE(site("test1.htm").find(captionLine("a.jpg", "")), std::string::npos);
}

// Both pictures are linked to notes.htm on the first run; the second run shows the picker again
// for each one.
TEST_F(ModifyRunTest, PickerShowsStoredLinksAndNeverCopies) {
    writeFile(m_dir.path() / "docs" / "notes.htm", "notes");
    writeFile(m_dir.path() / "docs" / "other.htm", "other");
    m_settings.setCaptionLinks(Choice::On);
    m_host.pickerResults = {{PickerButton::Done, m_dir.str("docs/notes.htm")},
                            {PickerButton::Done, m_dir.str("docs/notes.htm")}};
    generateThenSelect(2);
    // notes.htm is taken out of the site, so the last checks show the second run put no copy of
    // either linked file there.
    fs::remove(m_dir.path() / "site" / "notes.htm");
    // Declining the default hyperlinks is what makes the picker appear for each picture.
    m_host.answer = [](const Question& q) { return q.id != QuestionId::UseDefaultHyperlinks; };
    // Done without a click keeps the stored link; a newly clicked file is linked by name.
    m_host.pickerResults = {{PickerButton::Done, {}},
                            {PickerButton::Done, m_dir.str("docs/other.htm")}};
    run();
    EXPECT_EQ(m_host.pickerShown, 2);
    const std::string page = site("test1.htm");
    EXPECT_NE(page.find(captionLine("notes.htm", "test0001.jpg")), std::string::npos);
    EXPECT_NE(page.find(captionLine("other.htm", "test0002.jpg")), std::string::npos);
    EXPECT_FALSE(siteHas("notes.htm"));
    EXPECT_FALSE(siteHas("other.htm"));
}

// Both an empty selection and a project file that does not exist end in NoProject after the two
// questions.
TEST_F(ModifyRunTest, WithoutASelectedProjectNothingIsWritten) {
    generateThenSelect(1);
    const auto before = snapshot(m_dir.path() / "site");
    for (const char* selection : {"", "missing.pdx"}) {
        m_host = ScriptedHost();
        m_settings.setSelectedProject(selection);
        EXPECT_EQ(run(), RunOutcome::NoProject);
        EXPECT_EQ(m_host.questions.size(), 2U);
        // The message is the second-to-last event; the single end event comes after it.
        EXPECT_EQ(m_host.events[m_host.events.size() - 2],
                  "message::Please run again and select an existing project");
        EXPECT_EQ(m_host.endCount, 1);
        EXPECT_EQ(snapshot(m_dir.path() / "site"), before);
    }
}

TEST_F(ModifyRunTest, DamagedProjectStopsBeforeAnythingIsWritten) {
    generateThenSelect(2);
    std::string project = site("test.pdx");
    // The four characters "\r\n2," become "\r\nx2,", so the second record's number no longer reads
    // and the reader must report record 2.
    project.replace(project.find("\r\n2,"), 4, "\r\nx2,");
    writeFile(m_dir.path() / "site" / "test.pdx", project);
    const auto before = snapshot(m_dir.path() / "site");
    try {
        run();
        FAIL() << "expected a ProjectFileError";
    } catch (const ProjectFileError& error) {
        EXPECT_EQ(error.file(), sitePath("test.pdx"));
        EXPECT_EQ(error.recordNumber(), 2);
    }
    // The failure must come before anything is written.
    EXPECT_EQ(snapshot(m_dir.path() / "site"), before);
}

TEST_F(ModifyRunTest, ProjectWithoutRecordsIsRefusedAndChangesNothing) {
    generateThenSelect(2);
    // None of the three contents holds a record; each pass must fail with "has no pictures" and
    // leave the site unchanged.
    for (const std::string content : {"", "\r\n  \r\n", "\xEF\xBB\xBF"}) {
        writeFile(m_dir.path() / "site" / "test.pdx", content);
        const auto before = snapshot(m_dir.path() / "site");
        // Selecting again resets the host for each pass.
        selectProject("test.pdx");
        try {
            run();
            ADD_FAILURE() << "expected a RunError";
        } catch (const RunError& error) {
            EXPECT_NE(std::string(error.what()).find("has no pictures"), std::string::npos);
        }
        EXPECT_EQ(snapshot(m_dir.path() / "site"), before);
    }
}

// An edited project: records deleted, moved or renumbered by hand.
TEST_F(ModifyRunTest, RecordsArePlacedOnceEachInFileOrder) {
    // Builds a record in the format the runs write: manual captions off, two per page, the caption
    // equal to the name, and the link pointing at the picture in the site.
    const std::string dest = m_dir.str("site");
    const auto record = [&](int number, const std::string& name) {
        return std::to_string(number) + ",\"" + name + "\",\"s\",\"" + dest +
               "\",0,0,\"2\",\"test\",\"T\",\"" + name + "\",\"image2.jpg\",0,\"" + dest + "/" +
               name + "\"\r\n";
    };
    // Numberings cover in order, starting at zero, gaps, one moved, reversed, negative, large
    // jumps and all the same; each must be renumbered 1 to 5 in file order.
    const std::vector<std::vector<int>> numberings = {
        {1, 2, 3, 4, 5}, {0, 1, 2, 3, 4},  {1, 2, 4, 5, 6},       {5, 1, 2, 3, 4},
        {5, 4, 3, 2, 1}, {-5, 0, 5, 6, 7}, {1, 5, 100, 101, 102}, {1, 1, 1, 1, 1},
    };
    // The names are not sorted, so any placement by name or by number would show.
    const std::vector<std::string> names = {"e.jpg", "a.jpg", "d.jpg", "b.jpg", "c.jpg"};
    for (const std::string& name : names) {
        writeFile(m_dir.path() / "site" / name, name);
    }
    for (const auto& numbers : numberings) {
        std::string project;
        for (std::size_t i = 0; i < names.size(); ++i) {
            project += record(numbers[i], names[i]);
        }
        writeFile(m_dir.path() / "site" / "test.pdx", project);
        selectProject("test.pdx");
        // The run is built directly so that pictureCount can be read after it finishes.
        GalleryRun gallery(m_settings, m_host, m_dir.str("app"));
        ASSERT_EQ(gallery.run(), RunOutcome::Finished);
        EXPECT_EQ(gallery.pictureCount(), 5);
        std::string expectedProject;
        std::vector<std::string> entries;
        for (std::size_t i = 0; i < names.size(); ++i) {
            expectedProject += record(static_cast<int>(i) + 1, names[i]);
            // At two per page, picture i goes on page i/2+1: e and a on test1, d and b on test2, c
            // on test3.
            entries.push_back(tocEntry("test" + std::to_string(i / 2 + 1) + ".htm", names[i]));
        }
        EXPECT_EQ(site("test.pdx"), expectedProject);
        EXPECT_EQ(site("test0.htm"), crlf(join({tocHead("T"), entries})));
        const std::string lastPage = site("test3.htm");
        EXPECT_NE(lastPage.find(captionLine("c.jpg", "c.jpg")), std::string::npos);
    }
}

// Replacing test1.htm with a folder makes writing that page fail partway through the run.
TEST_F(ModifyRunTest, RunThatStopsKeepsTheEarlierProject) {
    generateThenSelect(2);
    const std::string project = site("test.pdx");
    fs::remove(m_dir.path() / "site" / "test1.htm");
    fs::create_directory(m_dir.path() / "site" / "test1.htm");
    EXPECT_THROW(run(), RunError);
    // After the failure the old project must be unchanged, with no tfile.dat or .test.pdx.tmp left
    // behind.
    EXPECT_EQ(site("test.pdx"), project);
    EXPECT_FALSE(siteHas("tfile.dat"));
    EXPECT_FALSE(siteHas(".test.pdx.tmp"));
}

// A project edited or received with a caption link to a file the gallery does not hold is
// refused, naming the record, and the gallery stays as it was; once the file is there it is
// laid out with the link.
TEST_F(ModifyRunTest, ACaptionLinkToAMissingFileIsRefusedNamingTheRecord) {
    generateThenSelect(2);
    std::string project = site("test.pdx");
    const std::string linkToPicture = "\"" + sitePath("test0002.jpg") + "\"";
    // The last quoted path to test0002.jpg is record 2's link field, which the first run set to
    // the picture itself.
    const std::size_t at = project.rfind(linkToPicture);
    ASSERT_NE(at, std::string::npos);
    project.replace(at, linkToPicture.size(), "\"" + sitePath("notes.pdf") + "\"");
    writeFile(m_dir.path() / "site" / "test.pdx", project);
    const auto before = snapshot(m_dir.path() / "site");
    try {
        run();
        ADD_FAILURE() << "a page linking a missing file was published";
    } catch (const RunError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Record 2"), std::string::npos) << message;
        EXPECT_NE(message.find("test0002.jpg"), std::string::npos) << message;
        EXPECT_NE(message.find("notes.pdf"), std::string::npos) << message;
    }
    // The refusal must name the record, the picture and the missing file, and leave the site as it
    // was.
    EXPECT_EQ(snapshot(m_dir.path() / "site"), before);

    // Once the linked file exists in the site, the same project lays out with that link.
    writeFile(m_dir.path() / "site" / "notes.pdf", "%PDF");
    ASSERT_EQ(run(), RunOutcome::Finished);
    EXPECT_NE(site("test1.htm").find(captionLine("notes.pdf", "test0002.jpg")), std::string::npos);
}

TEST_F(ModifyRunTest, QuotesInTextsSurviveTheProjectFile) {
    m_settings.setPageTitle("The \"Blue\" Lagoon");
    generateThenSelect(1);
    // The quotes inside the title are doubled in the project file.
    EXPECT_NE(site("test.pdx").find(",\"The \"\"Blue\"\" Lagoon\","), std::string::npos);
    m_settings.setPageTitle("changed");
    run();
    // The project's title replaces the window's and reaches the page with single quotes.
    EXPECT_EQ(m_settings.pageTitle(), "The \"Blue\" Lagoon");
    EXPECT_NE(site("test1.htm").find("<strong>The \"Blue\" Lagoon</strong>"), std::string::npos);
}

// After a modify run the background is the bare name image2.jpg; a new run must still find it and
// copy it into the site.
TEST_F(ModifyRunTest, NewRunAfterwardsFindsTheBackgroundInTheSite) {
    generateThenSelect(1);
    run();
    ASSERT_EQ(m_settings.background(), "image2.jpg");
    m_settings.setModifyExisting(Choice::Off);
    EXPECT_EQ(run(), RunOutcome::Finished);
    EXPECT_EQ(site("image2.jpg"), "image2.jpg");
}

// A project renamed to copy.pdx is rewritten under its prefix as test.pdx, and copy.pdx ends up
// with the same content.
TEST_F(ModifyRunTest, ProjectUnderAnotherNameIsRewrittenUnderItsPrefix) {
    generateThenSelect(1);
    fs::rename(m_dir.path() / "site" / "test.pdx", m_dir.path() / "site" / "copy.pdx");
    selectProject("copy.pdx");
    run();
    EXPECT_TRUE(siteHas("copy.pdx"));
    EXPECT_EQ(site("test.pdx"), site("copy.pdx"));
}

} // namespace
} // namespace vistrel
