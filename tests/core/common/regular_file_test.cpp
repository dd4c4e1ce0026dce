// Files are read only when they are what they claim to be: regular files, reached through a
// link only as the file's place allows; nothing ever waits on a FIFO.

#include "common/file_operations.h"
#include "common/regular_file.h"
#include "project/gallery_options.h"
#include "project/project_file_reader.h"
#include "run_fixture.h"

#include <gmock/gmock.h>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A folder holding every kind of entry a reader may meet, and a secret beside it.
class FileKinds : public ::testing::Test {
protected:
    // Builds folder beside secret, so that links can point inside the folder, out of it to secret,
    // nowhere or at themselves, next to a FIFO, a socket, a subfolder and one plain file.
    FileKinds() {
        fs::create_directories(folder() / "subfolder");
        writeFile(m_dir.path() / "secret", "private key");
        writeFile(folder() / "plain", "plain text");
        fs::create_symlink(folder() / "plain", folder() / "link-inside");
        // A relative target is resolved from the link's own folder, so this one goes down into
        // subfolder and back up to plain without leaving the folder.
        fs::create_symlink("subfolder/../plain", folder() / "relative-link-inside");
        fs::create_symlink(m_dir.path() / "secret", folder() / "link-outside");
        // Seen from folder, this reaches secret one level up, outside the folder.
        fs::create_symlink("../secret", folder() / "relative-link-outside");
        fs::create_symlink(folder() / "missing", folder() / "dangling");
        // A link naming itself, so following it never ends.
        fs::create_symlink(folder() / "loop", folder() / "loop");
        fs::create_symlink("/dev/zero", folder() / "device-link");
        // Opening a FIFO to read waits until a writer opens it, so a reader that opened this one
        // without care would hang.
        makeFifo(folder() / "fifo");
        fs::create_symlink(folder() / "fifo", folder() / "link-to-fifo");
        makeSocket(folder() / "socket");
    }
    fs::path folder() const { return m_dir.path() / "folder"; }

    TempDir m_dir;
};

// What reading a file gives: its bytes, or the problem and the words for it.
struct Outcome {
    FileProblem problem;
    std::string bytesOrReason;
};

TEST_F(FileKinds, EachPolicyReadsOnlyWhatItAllows) {
    const Outcome plain{FileProblem::None, "plain text"};
    const Outcome aLink{FileProblem::Link, "a symbolic link"};
    const Outcome outside{FileProblem::Link, "a symbolic link that leads outside the folder"};
    const Outcome nowhere{FileProblem::Link, "a symbolic link that leads nowhere"};
    const Outcome loops{FileProblem::Link, "a symbolic link that loops"};
    const Outcome fifo{FileProblem::NotRegular, "a FIFO"};
    const Outcome socket{FileProblem::NotRegular, "a socket"};
    const Outcome subfolder{FileProblem::NotRegular, "a folder"};
    const Outcome missing{FileProblem::Missing, "No such file or directory"};
    struct Case {
        const char* name;
        Outcome refuseLinks;
        Outcome linksWithin;
        Outcome followLinks;
    };
    // Refusing rejects every link as a link; within follows only links whose target stays inside
    // folder and names why the others fail; following goes anywhere, but what it reaches must
    // still be a regular file, so the outside links read the secret and the device link is refused
    // as a device.
    const Case cases[] = {
        {"plain", plain, plain, plain},
        {"link-inside", aLink, plain, plain},
        {"relative-link-inside", aLink, plain, plain},
        {"link-outside", aLink, outside, {FileProblem::None, "private key"}},
        {"relative-link-outside", aLink, outside, {FileProblem::None, "private key"}},
        {"dangling", aLink, nowhere, nowhere},
        {"loop", aLink, loops, loops},
        {"device-link", aLink, outside, {FileProblem::NotRegular, "a device"}},
        {"fifo", fifo, fifo, fifo},
        {"link-to-fifo", aLink, fifo, fifo},
        {"socket", socket, socket, socket},
        {"subfolder", subfolder, subfolder, subfolder},
        {"missing", missing, missing, missing},
    };
    // The guard spans every read of the table, the FIFO ones included, since a read that waited on
    // one would never return.
    const HangGuard guard;
    for (const Case& c : cases) {
        const std::pair<const char*, std::pair<LinkPolicy, Outcome>> policies[] = {
            {"refuse", {LinkPolicy::refuseLinks(), c.refuseLinks}},
            {"within", {LinkPolicy::linksWithin(folder()), c.linksWithin}},
            {"follow", {LinkPolicy::followLinks(), c.followLinks}},
        };
        for (const auto& [policyName, policyAndOutcome] : policies) {
            const auto& [policy, expected] = policyAndOutcome;
            const FileRead read = readRegularFile((folder() / c.name).string(), 1024, policy);
            EXPECT_EQ(read.problem, expected.problem) << c.name << ", " << policyName;
            // A read with bytes is matched on them and one without on its reason, so the right
            // problem with the wrong words still fails.
            EXPECT_EQ(read.bytes ? *read.bytes : read.reason, expected.bytesOrReason)
                << c.name << ", " << policyName;
        }
    }
}

TEST_F(FileKinds, ReadersTakeNoMoreThanTheirLimit) {
    const std::string path = (folder() / "plain").string();
    // "plain text" is ten bytes, so a limit equal to the size is enough, and one byte under it
    // gives TooLarge with no bytes at all.
    EXPECT_EQ(readRegularFile(path, 10, LinkPolicy::refuseLinks()).bytes, "plain text");
    const FileRead tooLarge = readRegularFile(path, 9, LinkPolicy::refuseLinks());
    EXPECT_EQ(tooLarge.problem, FileProblem::TooLarge);
    EXPECT_FALSE(tooLarge.bytes);
    writeFile(folder() / "empty", "");
    // An empty file with a limit of zero gives empty bytes rather than none.
    EXPECT_EQ(readRegularFile((folder() / "empty").string(), 0, LinkPolicy::refuseLinks()).bytes,
              "");
}

TEST_F(FileKinds, GalleryFilesThatAreNotRegularFilesAreRefusedByName) {
    const HangGuard guard;
    // A missing gallery file answers nullopt rather than throwing, unlike every kind below.
    EXPECT_EQ(readGalleryFile((folder() / "missing").string(), 1024), std::nullopt);
    // link-inside is refused here even though the within policy above reads it.
    for (const char* name : {"link-inside", "dangling", "device-link", "fifo", "socket"}) {
        const std::string path = (folder() / name).string();
        try {
            readGalleryFile(path, 1024);
            ADD_FAILURE() << name << " was read";
        } catch (const RunError& error) {
            EXPECT_EQ(error.file(), path);
            EXPECT_THAT(error.what(), HasSubstr("\"" + path + "\" is not a regular file")) << name;
        }
    }
}

// The gallery's own files, as the program reads them, with a link or a FIFO planted in the
// place of each: a link to a file that would read well is refused all the same.
class GalleryFilesTest : public RunFixture {
protected:
    // One project record, ending in CRLF, that reads well, so a refusal can only come from what
    // stands at the path.
    static std::string projectText() {
        return "1,\"a.jpg\",\"/s\",\"/d\",0,0,\"2\",\"test\",\"T\",\"A\",\"image2.jpg\",0,\"\"\r\n";
    }
    // Puts a link to a good copy of the file, or a FIFO, at path.
    void plant(const fs::path& path, const std::string& text, bool fifo) {
        if (fifo) {
            makeFifo(path);
        } else {
            // The good copy sits in elsewhere under the same name, so the link's target is a
            // regular file that would read well.
            writeFile(m_dir.path() / "elsewhere" / path.filename(), text);
            fs::create_symlink(m_dir.path() / "elsewhere" / path.filename(), path);
        }
    }
};

TEST_F(GalleryFilesTest, LinksAndFifosInTheGalleryAreRefusedAndNothingWaits) {
    GalleryOptions webReady;
    webReady.webReady = true;
    // The copy case writes here; the file must never appear, since the refusal comes before the
    // target is made.
    const std::string scratch = sitePath("copy.dat");
    struct Case {
        const char* file;
        std::string text;
        std::function<void(const std::string&)> read;
    };
    // test.pdx is met twice, once by the project reader and once by the copier, so both ways in
    // must refuse it.
    const Case cases[] = {
        {"test.options", formatGalleryOptions(webReady),
         [](const std::string& path) { readGalleryOptions(path); }},
        {"test.pdx", projectText(), [](const std::string& path) { readFirstRecord(path); }},
        {"test.pdx", projectText(), [&](const std::string& path) { copyToNewFile(path, scratch); }},
    };
    const HangGuard guard;
    for (const Case& c : cases) {
        for (const bool fifo : {false, true}) {
            const fs::path path = m_dir.path() / "site" / c.file;
            plant(path, c.text, fifo);
            try {
                c.read(path.string());
                ADD_FAILURE() << c.file << (fifo ? " as a FIFO" : " as a link") << " was read";
            } catch (const RunError& error) {
                EXPECT_EQ(error.file(), path.string()) << c.file;
                EXPECT_THAT(error.what(), HasSubstr(fifo ? "a FIFO" : "a symbolic link"));
            }
            // Removing the plant lets the next pass create a FIFO or link at the same path, which
            // would fail if one were already there.
            fs::remove(path);
            EXPECT_FALSE(fs::exists(scratch));
        }
    }
}

TEST_F(GalleryFilesTest, ModifyRunOfAProjectThatIsNoRegularFileStopsBeforeWriting) {
    for (const bool fifo : {false, true}) {
        // Each pass starts from an empty site, so the previous pass's plant does not block this
        // one.
        fs::remove_all(m_dir.path() / "site");
        fs::create_directories(m_dir.path() / "site");
        plant(m_dir.path() / "site" / "test.pdx", projectText(), fifo);
        // Taken after planting, so the run must leave the site exactly as planted.
        const auto before = snapshot(m_dir.path() / "site");
        m_settings.setModifyExisting(Choice::On);
        m_settings.setSelectedProject("test.pdx");
        const HangGuard guard;
        try {
            run();
            ADD_FAILURE() << (fifo ? "a FIFO" : "a link") << " was laid out";
        } catch (const RunError& error) {
            // The error names the planted path itself, not the file its link leads to.
            EXPECT_EQ(error.file(), sitePath("test.pdx"));
            EXPECT_THAT(error.what(), HasSubstr("is not a regular file"));
        }
        EXPECT_EQ(snapshot(m_dir.path() / "site"), before);
        // Nothing was written: the planted project is still the site's only entry.
        EXPECT_EQ(fileNames(m_dir.path() / "site"), std::vector<std::string>{"test.pdx"});
    }
}

} // namespace
} // namespace vistrel
