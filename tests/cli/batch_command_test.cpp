/*
 * Runs the batch command through BatchFixture against a temporary folder and checks what it writes
 * and says. The tests cover the files a default generate writes, which options reach the pages,
 * and usage errors, which exit with 2 while runs that cannot go ahead exit with 1. They also cover
 * regenerating a project in place or in a copy, the closing line's list of what was left out,
 * gallery files replaced by links or FIFOs, a removed working folder, and two forked runs on one
 * gallery. Several tests compare folder snapshots taken before and after to show that a refused
 * run changed nothing. Two helper tests check text colour parsing and folder normalising on their
 * own.
 */
#include "batch_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// Adds nothing to BatchFixture; its m_dir, m_err, m_out, run and testweb are what every test here
// uses.
class BatchCommandTest : public test::BatchFixture {};

TEST_F(BatchCommandTest, DefaultsFillTheDefaultDestination) {
    ASSERT_EQ(run({"generate"}), 0) << m_err.str();
    // A default run fills testweb with the navigation GIFs, the project test.pdx, the
    // .test.published file, the table of contents test0.htm, one gallery page test1.htm, the two
    // pictures renamed test0001.jpg and test0002.jpg, and both Image2.jpg and image2.jpg.
    EXPECT_EQ(test::fileNames(testweb()),
              (std::vector<std::string>{".test.published", "Image2.jpg", "homebutt.gif",
                                        "image2.jpg", "p2hnext.gif", "p2hprev.gif", "test.pdx",
                                        "test0.htm", "test0001.jpg", "test0002.jpg", "test1.htm"}));
    // The first numbered picture holds the same bytes as the fake Lake.JPG, so a classic run
    // publishes the picture's bytes unchanged.
    EXPECT_EQ(readFile(testweb() / "test0001.jpg"), test::fakePicture("Lake.JPG"));
    EXPECT_NE(readFile(testweb() / "test0.htm").find("Enter Title for Web Pages Here"),
              std::string::npos);
    // The closing line gives the counts and the full path of the table of contents.
    EXPECT_NE(m_err.str().find("2 pictures, 1 gallery pages"), std::string::npos);
    EXPECT_NE(m_err.str().find(testweb().string() + "/test0.htm"), std::string::npos);
}

TEST_F(BatchCommandTest, ExistingProjectNeedsOverwrite) {
    ASSERT_EQ(run({"generate"}), 0);
    // The project's text is replaced by "kept", so the snapshot comparison below also shows that
    // the refused run did not write a new project.
    writeFile(testweb() / "test.pdx", "kept");
    const auto before = test::snapshot(testweb());
    EXPECT_EQ(run({"generate", "--title", "Other"}), 1);
    EXPECT_EQ(test::snapshot(testweb()), before);
    EXPECT_NE(m_err.str().find(testweb().string() + "/test.pdx"), std::string::npos);
    // The refusal names the existing project and points to --overwrite.
    EXPECT_NE(m_err.str().find("--overwrite"), std::string::npos);

    EXPECT_EQ(run({"generate", "--overwrite"}), 0);
    // rfind(x, 0) checks whether the text starts with x: the rewritten project must start with the
    // record of the first picture, not the second.
    EXPECT_EQ(readFile(testweb() / "test.pdx").rfind("2,\"test0002.jpg\"", 0), std::string::npos);
    EXPECT_EQ(readFile(testweb() / "test.pdx").rfind("1,\"test0001.jpg\"", 0), 0U);
}

TEST_F(BatchCommandTest, OptionsReachTheRun) {
    const std::string dest = m_dir.str("out/nested/site");
    // The destination has a trailing separator and nested folders that do not exist yet; the run
    // must create them.
    ASSERT_EQ(run({"generate", "--dest", dest + "/", "--kind", "gif", "--keep-names", "--prefix",
                   "trip", "--title", "My trip", "--text-color", "FF8000", "--per-page", "12",
                   "--scale", "0.5", "--background", m_dir.str("app/p2hnext.gif")}),
              0)
        << m_err.str();
    // With --kind gif only GIF pictures are published, and --keep-names keeps sketch.gif under its
    // own name, while sunset.jpg is left out.
    EXPECT_EQ(readFile(fs::path(dest) / "sketch.gif"),
              test::fakePicture("sketch.gif", "sketch.gif"));
    EXPECT_FALSE(fs::exists(fs::path(dest) / "sunset.jpg"));
    // The file given as --background is published as image2.jpg; the fake p2hnext.gif holds its
    // own name as text, which is what this compares.
    EXPECT_EQ(readFile(fs::path(dest) / "image2.jpg"), "p2hnext.gif");
    const std::string toc = readFile(fs::path(dest) / "trip0.htm");
    // The text colour reaches the table of contents as written, the title appears in bold, and the
    // project is named after the prefix, here trip.pdx.
    EXPECT_NE(toc.find("<FONT COLOR=\"#FF8000\">"), std::string::npos);
    EXPECT_NE(toc.find("<strong>My trip</strong>"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(dest) / "trip.pdx"));
}

TEST_F(BatchCommandTest, MissingSourceFailsBeforeAnythingIsWritten) {
    EXPECT_EQ(run({"generate", "--source", m_dir.str("nowhere"), "--dest", m_dir.str("site")}), 1);
    EXPECT_NE(m_err.str().find(m_dir.str("nowhere")), std::string::npos);
    // The destination folder must not be created when the source is missing.
    EXPECT_FALSE(fs::exists(m_dir.path() / "site"));
}

TEST_F(BatchCommandTest, UsageErrorsExitWithTwo) {
    // Each case must exit with 2. They include an unknown command and option, a per-page count the
    // program does not offer, picture kinds not accepted by --kind, and colours and scales that
    // cannot be read or are out of range. There is also a regenerate without a project and one
    // given options that only generate takes. Other cases use prefixes that would leave the
    // destination or name nothing, and empty paths.
    const std::vector<std::vector<std::string>> cases = {
        {"publish"},
        {"generate", "--colour", "red"},
        {"generate", "--per-page", "5"},
        {"generate", "--kind", "tiff"},
        {"generate", "--kind", "bmp"},
        {"generate", "--kind", "heic"},
        {"generate", "--captions", "exif"},
        {"generate", "--order", "size"},
        {"generate", "--text-color", "red"},
        {"generate", "--text-color", "FF00"},
        {"generate", "--scale", "big"},
        {"generate", "--scale", "0"},
        {"generate", "--scale", "70"},
        {"generate", "extra"},
        {"regenerate"},
        {"regenerate", "x.pdx", "--per-page", "4"},
        {"regenerate", "x.pdx", "--kind", "gif"},
        {"regenerate", ""},
        {"generate", "--prefix", "../escaped"},
        {"generate", "--prefix", "/"},
        {"generate", "--prefix", "."},
        {"generate", "--prefix", ".."},
        {"generate", "--prefix", ""},
        {"generate", "--prefix", "a/b"},
        {"generate", "--scale", "0.0001"},
        {"generate", "--background", ""},
        {"generate", "--source", ""},
        {"generate", "--dest", ""},
    };
    for (const auto& arguments : cases) {
        // Failures are labelled by the last argument, for example "0" for the zero scale.
        EXPECT_EQ(run(arguments), 2) << arguments.back();
        EXPECT_FALSE(m_err.str().empty()) << arguments.back();
        // Plain words, never a library's own text.
        EXPECT_EQ(m_err.str().find("filesystem error"), std::string::npos) << m_err.str();
    }
    // After all the cases the temporary folder still holds only the app folder, and no default
    // destination exists.
    EXPECT_EQ(test::fileNames(m_dir.path()), std::vector<std::string>{"app"});
    EXPECT_FALSE(fs::exists(testweb()));
}

// Through the metadata module the program loads, as a run from the command line does.
TEST_F(BatchCommandTest, CaptionsAndOrderFromThePictures) {
    addBuiltModules({"vistrel_metadata.so"});
    const fs::path source = m_dir.path() / "shots";
    fs::create_directories(source);
    // These names put the pictures in a different order by natural sorting (9, 10, 100) than by
    // plain character order (10, 100, 9).
    for (const char* name : {"shot 10.jpg", "shot 9.jpg", "shot 100.jpg"}) {
        test::makeJpeg(source / name);
    }
    // exiv2 gives shot 9 an IPTC caption containing '&', which the page must escape as &amp;.
    ASSERT_EQ(test::runProgram({"exiv2", "-Mset Iptc.Application2.Caption Nine & ten",
                                (source / "shot 9.jpg").string()}),
              0);
    // A picture whose EXIF block is damaged: its caption is its name, and the run says so.
    std::string damaged = readFile(source / "shot 100.jpg");
    // This gives shot 100 an EXIF block, so that there is one to damage.
    ASSERT_EQ(test::runProgram({"exiv2", "-Mset Exif.Image.ImageDescription Lost",
                                (source / "shot 100.jpg").string()}),
              0);
    // The file is read again because exiv2 rewrote it.
    damaged = readFile(source / "shot 100.jpg");
    // The string is built with an explicit length so that it keeps both NUL bytes of the
    // "Exif\0\0" marker. The 8 bytes after the marker are the TIFF header (byte order, magic
    // number, first IFD offset), and writing 0xFF over them leaves the block unparsable.
    damaged.replace(damaged.find(std::string("Exif\0\0", 6)) + 6, 8, 8, '\xff');
    writeFile(source / "shot 100.jpg", damaged);

    ASSERT_EQ(run({"generate", "--source", source.string(), "--keep-names", "--captions",
                   "metadata", "--order", "natural", "--per-page", "12"}),
              0)
        << m_err.str();
    const std::string page = readFile(testweb() / "test1.htm");
    const auto at = [&](const std::string& text) { return page.find(text); };
    // Shot 9 comes first and shows its caption; shots 10 and 100 follow in natural order. Shot 100
    // shows its file name because its metadata could not be read.
    EXPECT_LT(at("Nine &amp; ten"), at(">shot 10.jpg<"));
    EXPECT_LT(at(">shot 10.jpg<"), at(">shot 100.jpg<"));
    EXPECT_NE(at(">shot 100.jpg<"), std::string::npos);
    // The closing line counts the damaged picture among the three.
    EXPECT_NE(m_err.str().find("3 pictures (1 with unreadable metadata"), std::string::npos)
        << m_err.str();
}

TEST_F(BatchCommandTest, RegenerateLaysTheProjectOutAgain) {
    ASSERT_EQ(run({"generate"}), 0);
    // A fresh gallery with the same per-page count gives the page that the regenerated one must
    // match, apart from the caption.
    ASSERT_EQ(run({"generate", "--dest", m_dir.str("fresh"), "--per-page", "12"}), 0);
    // A caption of the project's own, as the window would have stored it.
    std::string project = readFile(testweb() / "test.pdx");
    // 29 is the length of ,"test0001.jpg","image2.jpg", and the replacement puts "Sunrise" where
    // the first picture's name stood as its caption.
    project.replace(project.find(",\"test0001.jpg\",\"image2.jpg\","), 29,
                    ",\"Sunrise\",\"image2.jpg\",");
    writeFile(testweb() / "test.pdx", project);

    ASSERT_EQ(run({"regenerate", (testweb() / "test.pdx").string(), "--per-page", "12"}), 0)
        << m_err.str();
    std::string expected = readFile(m_dir.path() / "fresh" / "test1.htm");
    // 21 and 22 are the lengths of the two texts replaced; apart from the stored caption, the
    // regenerated page must equal the freshly generated one byte for byte.
    expected.replace(expected.find("<p alt=\"test0001.jpg\""), 21, "<p alt=\"Sunrise\"");
    expected.replace(expected.find(">test0001.jpg</strong>"), 22, ">Sunrise</strong>");
    EXPECT_EQ(readFile(testweb() / "test1.htm"), expected);
    EXPECT_NE(readFile(testweb() / "test0.htm").find("<FONT COLOR=\"#000000\">Sunrise </p>"),
              std::string::npos);
    // The new per-page count is stored in the project, with the prefix as the next field.
    EXPECT_NE(readFile(testweb() / "test.pdx").find(",\"12\",\"test\","), std::string::npos);
    // tfile.dat is the run's working copy and must be gone once the run ends.
    EXPECT_FALSE(fs::exists(testweb() / "tfile.dat"));
    EXPECT_NE(m_err.str().find("2 pictures, 1 gallery pages"), std::string::npos);
}

TEST_F(BatchCommandTest, RegenerateNeedsAnExistingProject) {
    EXPECT_EQ(run({"regenerate", m_dir.str("nowhere/test.pdx")}), 1);
    EXPECT_NE(m_err.str().find(m_dir.str("nowhere/test.pdx")), std::string::npos);
    // A folder whose name ends in .pdx is refused as a folder rather than read.
    fs::create_directories(m_dir.path() / "folder.pdx");
    EXPECT_EQ(run({"regenerate", m_dir.str("folder.pdx")}), 1);
    EXPECT_NE(m_err.str().find("is a folder"), std::string::npos);
}

// A gallery copied elsewhere is laid out where it now is; the original stays as it was.
TEST_F(BatchCommandTest, RegenerateWritesBesideTheProjectWhateverItsRecordsSay) {
    ASSERT_EQ(run({"generate"}), 0);
    fs::copy(testweb(), m_dir.path() / "copy");
    const auto original = test::snapshot(testweb());
    // Only the copy is regenerated; the snapshot shows the original gallery untouched.
    ASSERT_EQ(run({"regenerate", m_dir.str("copy/test.pdx"), "--per-page", "6"}), 0) << m_err.str();
    EXPECT_EQ(test::snapshot(testweb()), original);
    const std::string project = readFile(m_dir.path() / "copy" / "test.pdx");
    // The project's destination field now holds the copy's folder.
    EXPECT_NE(project.find(",\"" + m_dir.str("copy") + "\","), std::string::npos);
    // 367 is the picture width that six pictures a page get at scale 1.
    EXPECT_NE(readFile(m_dir.path() / "copy" / "test1.htm").find("367"), std::string::npos);

    // An edited destination field (empty, relative) changes nothing of that.
    for (const std::string field : {"", "elsewhere"}) {
        std::string edited = project;
        // Each occurrence of the copy's folder that closes a field is replaced by the test value.
        // The loop ends because neither test value brings the folder's text back.
        for (std::size_t at; (at = edited.find(m_dir.str("copy") + "\",")) != std::string::npos;) {
            edited.replace(at, m_dir.str("copy").size(), field);
        }
        writeFile(m_dir.path() / "copy" / "test.pdx", edited);
        // Whatever the field held, regenerating writes the copy's folder back into it.
        ASSERT_EQ(run({"regenerate", m_dir.str("copy/test.pdx")}), 0) << m_err.str();
        EXPECT_NE(
            readFile(m_dir.path() / "copy" / "test.pdx").find(",\"" + m_dir.str("copy") + "\","),
            std::string::npos);
    }
    // The relative "elsewhere" must never have been taken as a place to write.
    EXPECT_FALSE(fs::exists(m_dir.path() / "elsewhere"));
    EXPECT_EQ(test::snapshot(testweb()), original);
}

TEST_F(BatchCommandTest, ClosingLineSaysWhatWasLeftOutOnce) {
    const fs::path pics = m_dir.path() / "pics";
    test::writePicture(pics / "a.jpg", "a");
    test::writePicture(pics / "b.jpg", "b");
    writeFile(pics / "notes.jpg", "just text");
    test::writePicture(m_dir.path() / "home" / "key.jpg", "private");
    // The link points to a file outside the source folder, so it must be left out and named, not
    // followed.
    fs::create_symlink(m_dir.path() / "home" / "key.jpg", pics / "key.jpg");
    test::makeFifo(pics / "pipe.jpg");
    // The run is made while a HangGuard is alive, because opening pipe.jpg must not block it.
    const test::HangGuard guard;
    ASSERT_EQ(run({"generate", "--source", pics.string(), "--dest", m_dir.str("site")}), 0)
        << m_err.str();
    // The closing line is compared whole. Each reason gives a count and the names, in this order:
    // a link outside the folder, a file that is not regular, then a file with a picture's
    // extension that holds no picture.
    EXPECT_EQ(m_err.str(),
              "Done: 2 pictures, 1 gallery pages; table of contents: " + m_dir.str("site") +
                  "/test0.htm; 1 link to a file outside the folder was left out: "
                  "key.jpg. 1 file is not a regular file and was left out: "
                  "pipe.jpg. 1 file is not a picture and was left out: notes.jpg.\n");
}

// A gallery's project or options file replaced by a link or a FIFO: regenerating refuses,
// names the file and never waits.
TEST_F(BatchCommandTest, RegenerateRefusesGalleryFilesThatAreNoRegularFiles) {
    ASSERT_EQ(run({"generate", "--order", "natural"}), 0) << m_err.str();
    const auto original = test::snapshot(testweb());
    // Each gallery file is moved out, replaced first by a link to itself and then by a FIFO, and
    // restored after each attempt, so every case starts from the same gallery.
    for (const char* name : {"test.pdx", "test.options"}) {
        for (const bool fifo : {false, true}) {
            const fs::path path = testweb() / name;
            fs::rename(path, m_dir.path() / name);
            if (fifo) {
                test::makeFifo(path);
            } else {
                // The link's target is the real file, so its content could be read, yet the run
                // must still refuse it.
                fs::create_symlink(m_dir.path() / name, path);
            }
            {
                const test::HangGuard guard;
                EXPECT_EQ(run({"regenerate", (testweb() / "test.pdx").string()}), 1)
                    << name << (fifo ? " as a FIFO" : " as a link");
            }
            // The error output must name the file that was replaced.
            EXPECT_NE(m_err.str().find(path.string()), std::string::npos) << m_err.str();
            fs::remove(path);
            fs::rename(m_dir.path() / name, path);
        }
    }
    // After every refusal and restore, the gallery is exactly as it was.
    EXPECT_EQ(test::snapshot(testweb()), original);
}

// The run's own working copy never meets a user's file of that name.
TEST_F(BatchCommandTest, ProjectNamedLikeTheWorkingCopySurvives) {
    ASSERT_EQ(run({"generate"}), 0);
    // The project takes the working copy's name. Regenerating it must leave it unchanged and write
    // test.pdx with the same text beside it.
    fs::rename(testweb() / "test.pdx", testweb() / "tfile.dat");
    const std::string project = readFile(testweb() / "tfile.dat");
    ASSERT_EQ(run({"regenerate", (testweb() / "tfile.dat").string()}), 0) << m_err.str();
    EXPECT_EQ(readFile(testweb() / "tfile.dat"), project);
    EXPECT_EQ(readFile(testweb() / "test.pdx"), project);
}

TEST_F(BatchCommandTest, VanishedWorkingFolderIsReportedPlainly) {
    const fs::path start = fs::current_path();
    fs::create_directories(m_dir.path() / "gone");
    fs::current_path(m_dir.path() / "gone");
    // The working folder is removed while it is current, so the relative paths given next cannot
    // be resolved.
    fs::remove(m_dir.path() / "gone");
    const int regenerate = run({"regenerate", "test.pdx"});
    const std::string regenerateMessage = m_err.str();
    const int generate = run({"generate", "--dest", "site"});
    const std::string generateMessage = m_err.str();
    // The old working folder is restored before any check, so the rest of the test program runs
    // from a folder that exists.
    fs::current_path(start);
    EXPECT_EQ(regenerate, 1);
    EXPECT_EQ(generate, 1);
    for (const std::string& message : {regenerateMessage, generateMessage}) {
        EXPECT_NE(message.find("the working folder"), std::string::npos) << message;
        // The message must say what went wrong in plain words, never in the library's exception
        // text.
        EXPECT_EQ(message.find("filesystem error"), std::string::npos) << message;
    }
}

TEST_F(BatchCommandTest, HelpAndVersion) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(m_out.str().find("generate"), std::string::npos);
    EXPECT_EQ(run({"generate", "--help"}), 0);
    EXPECT_NE(m_out.str().find("--keep-names"), std::string::npos);
    EXPECT_EQ(run({"--version"}), 0);
    // The version text goes to the standard output and starts with "vistrel ".
    EXPECT_EQ(m_out.str().rfind("vistrel ", 0), 0U);
}

// Two runs started together on one gallery: one writes it, the other is refused or runs
// after it; the gallery is whole either way.
TEST_F(BatchCommandTest, ConcurrentRunsNeverCorruptTheGallery) {
    // There are sixty pictures of 4096 bytes each for the two forked runs to work through.
    for (int i = 0; i < 60; ++i) {
        test::writePicture(m_dir.path() / "pics" / ("p" + std::to_string(i) + ".jpg"),
                           std::string(4096, 'x'));
    }
    const std::vector<std::string> generate = {"generate", "--source",        m_dir.str("pics"),
                                               "--dest",   m_dir.str("site"), "--overwrite"};
    for (int round = 0; round < 8; ++round) {
        std::vector<pid_t> children;
        for (int runner = 0; runner < 2; ++runner) {
            // Each child runs its own BatchCommand and leaves with _exit, so it runs none of the
            // copied test program's exit handlers. Its status is 0 when it wrote the gallery, 10
            // when it was refused because the other was writing, and 20 otherwise.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::ostringstream out;
                std::ostringstream err;
                const int code = BatchCommand(m_dir.str("app"), out, err, false).run(generate);
                const bool busy =
                    err.str().find("Another run is writing this gallery") != std::string::npos;
                _exit(code == 0 ? 0 : (code == 1 && busy ? 10 : 20));
            }
            children.push_back(child);
        }
        int finished = 0;
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            const int code = WEXITSTATUS(status);
            // Any status but 0 or 10 means a run failed in some other way.
            EXPECT_TRUE(code == 0 || code == 10) << "round " << round << ": exit " << code;
            finished += code == 0 ? 1 : 0;
        }
        // In every round at least one of the two runs must have written the gallery.
        EXPECT_GE(finished, 1);
        // Regenerating after each round must find all sixty pictures, which shows the gallery was
        // left whole.
        ASSERT_EQ(run({"regenerate", m_dir.str("site/test.pdx")}), 0) << m_err.str();
        EXPECT_NE(m_err.str().find("Done: 60 pictures"), std::string::npos) << m_err.str();
    }
}

TEST(BatchCommandHelpers, TextColourIsStoredRedFirst) {
    // Six hex digits, with an optional '#', become a number with red in the low byte. For example,
    // "123456" gives 0x563412, and "FF0000" gives 255.
    EXPECT_EQ(parseTextColor("FF0000"), 255);
    EXPECT_EQ(parseTextColor("#0000ff"), 0xFF0000);
    EXPECT_EQ(parseTextColor("123456"), 0x563412);
    EXPECT_EQ(parseTextColor("FFFFFF"), 16777215);
    // The parser rejects empty text, too few or too many digits, characters that are not hex, and
    // a lone '#'.
    for (const char* bad : {"", "FFF", "GG0000", "FF00000", "#"}) {
        EXPECT_FALSE(parseTextColor(bad).has_value()) << bad;
    }
}

TEST(BatchCommandHelpers, FoldersBecomeAbsoluteWithoutTrailingSeparator) {
    // "." parts and a trailing separator are dropped, but the root stays "/"; a relative folder is
    // joined to the current folder.
    EXPECT_EQ(absoluteFolder("/x/./y/"), "/x/y");
    EXPECT_EQ(absoluteFolder("/"), "/");
    EXPECT_EQ(absoluteFolder("pics"), (fs::current_path() / "pics").string());
}

} // namespace
} // namespace vistrel
