// Album folders in the gallery: originals in every layout of a tree, folders named like the
// gallery's own files, albums that go away or move, and folders below the top that cannot be
// read.

#include "common/gallery_files.h"
#include "common/run_error.h"
#include "fake_picture_processor.h"
#include "run_fixture.h"
#include "store/published_manifest.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vistrel {
namespace {

using namespace test;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

class AlbumFoldersTest : public RunFixture {
protected:
    AlbumFoldersTest() { m_settings.setAlbums(true); }

    void addTree(const std::vector<std::string>& pictures) {
        for (const std::string& picture : pictures) {
            fs::create_directories((m_dir.path() / "src" / picture).parent_path());
            writePicture(m_dir.path() / "src" / picture, picture);
        }
    }

    RunOutcome runWith(GenerationSettings& settings) {
        m_host = ScriptedHost();
        GalleryRun run(settings, m_host, m_dir.str("app"));
        run.setPictureProcessor(std::make_unique<FakeProcessor>());
        run.setMetadataReader(std::make_unique<PlainMetadataReader>());
        const RunOutcome outcome = run.run();
        m_renamed = run.renamedAlbums();
        m_leftOut = run.leftOutFiles();
        return outcome;
    }
    RunOutcome generate() { return runWith(m_settings); }

    // The site's project laid out again, as `regenerate` does, keeping its options.
    RunOutcome regenerate() {
        GenerationSettings settings;
        settings.applyStartupDefaults(m_dir.str("app"));
        settings.setModifyExisting(Choice::On);
        settings.setDestinationFolder(m_dir.str("site"));
        settings.setSelectedProject("test.pdx");
        settings.setWebReady(m_settings.webReady());
        settings.setPublishOriginals(m_settings.publishOriginals());
        settings.setAlbums(true);
        return runWith(settings);
    }

    std::vector<std::string> brokenLinks() const {
        return brokenGalleryLinks(m_dir.path() / "site");
    }

    std::string messages() const {
        std::string text;
        for (const std::string& event : m_host.events) {
            text += event.starts_with("message:") ? event + "\n" : "";
        }
        return text;
    }

    std::vector<RenamedAlbum> m_renamed;
    LeftOutFiles m_leftOut;
};

// Originals beside albums, whatever the shape of the tree: each album's originals are
// published in its folder, and laying the gallery out again finds them there.
TEST_F(AlbumFoldersTest, OriginalsArePublishedInEveryLayoutOfATree) {
    struct Case {
        const char* name;
        std::vector<std::string> pictures;
    };
    const Case cases[] = {
        {"no pictures at the top", {"alb/a.jpg", "alb/b.jpg", "other/c.jpg"}},
        {"an album larger than the top", {"top.jpg", "alb/a.jpg", "alb/b.jpg", "alb/c.jpg"}},
        {"a top larger than its album", {"t1.jpg", "t2.jpg", "t3.jpg", "alb/a.jpg"}},
        {"albums below albums", {"a/x.jpg", "a/b/c/y.jpg", "a/b/c/z.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir.path() / "src");
        fs::remove_all(m_dir.path() / "site");
        fs::create_directories(m_dir.path() / "site");
        addTree(c.pictures);
        m_settings.setWebReady(true);
        m_settings.setPublishOriginals(true);
        ASSERT_NO_THROW(generate());
        for (const std::string& picture : c.pictures) {
            const fs::path folder = fs::path(picture).parent_path();
            EXPECT_TRUE(fs::exists(m_dir.path() / "site" / folder / "test0001.jpg")) << picture;
        }
        EXPECT_EQ(brokenLinks(), std::vector<std::string>());
        ASSERT_NO_THROW(regenerate());
        EXPECT_EQ(brokenLinks(), std::vector<std::string>());
    }
}

// A folder named like a file or folder the gallery keeps for itself is published under a
// name of its own, the same on every run; the run says so, naming what it clashed with.
TEST_F(AlbumFoldersTest, AFolderNamedLikeOneOfTheGallerysOwnFilesIsPublishedBesideThem) {
    struct Case {
        const char* folder;
        const char* clashesWith;
    };
    const Case cases[] = {
        {"web", "the folder of the display copies"},
        {"thumbs", "the folder of the thumbnails"},
        {"thumbs2x", "the folder of the large thumbnails"},
        {"test0.htm", "a page"},
        {"test1.htm", "a page"},
        {"test0001.jpg.htm", "a page"},
        {"test0001.jpg", "a picture"},
        {"test.pdx", "the project file"},
        {"test.options", "the options file"},
        {"Image2.jpg", "the background picture"},
        {"testalbum.js", "the album's list of pictures"},
        {"sitemap.xml", "the sitemap"},
    };
    for (const bool webReady : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.folder) + (webReady ? " web-ready" : " classic"));
            fs::remove_all(m_dir.path() / "src");
            fs::remove_all(m_dir.path() / "site");
            fs::create_directories(m_dir.path() / "site");
            addTree({"top1.jpg", "top2.jpg", "top3.jpg", std::string(c.folder) + "/inner.jpg"});
            m_settings.setWebReady(webReady);
            m_settings.setBaseUrl(webReady ? "https://example.org/g/" : "");
            const std::string published = std::string(c.folder) + "-album";
            for (int run = 0; run < 2; ++run) {
                ASSERT_NO_THROW(run == 0 ? generate() : regenerate());
                ASSERT_EQ(m_renamed.size(), 1U);
                EXPECT_EQ(m_renamed[0].folder, c.folder);
                EXPECT_EQ(m_renamed[0].published, published);
                EXPECT_EQ(m_renamed[0].clashesWith, c.clashesWith);
                EXPECT_THAT(messages(), HasSubstr(std::string(c.folder) + " -> " + published));
                EXPECT_TRUE(siteHas(published + "/test0.htm"));
                EXPECT_THAT(site("test0.htm"), HasSubstr(published + "/test0.htm"));
                EXPECT_EQ(brokenLinks(), std::vector<std::string>());
            }
        }
    }
}

TEST(AlbumFolderNames, OnlyTheGallerysOwnNamesAreChangedAndTheChangeIsFree) {
    const auto none = [](const std::string&) { return false; };
    EXPECT_EQ(galleryFiles::albumFolderName("Holidays", "test", none), "Holidays");
    EXPECT_EQ(galleryFiles::albumFolderName("test.htm-notes", "test", none), "test.htm-notes");
    EXPECT_EQ(galleryFiles::albumFolderName("test12", "test", none), "test12");
    EXPECT_EQ(galleryFiles::albumFolderName("WEB", "test", none), "WEB-album");
    EXPECT_EQ(galleryFiles::albumFolderName("trip3.htm", "trip", none), "trip3.htm-album");
    // A sibling that already has the name pushes it on.
    const auto taken = [](const std::string& name) { return name == "web-album"; };
    EXPECT_EQ(galleryFiles::albumFolderName("web", "test", taken), "web-album-2");
    EXPECT_EQ(galleryFiles::unsuffixedAlbumName("web-album-2"), "web");
    EXPECT_EQ(galleryFiles::unsuffixedAlbumName("web-album"), "web");
    EXPECT_EQ(galleryFiles::unsuffixedAlbumName("-album"), "");
    EXPECT_EQ(galleryFiles::unsuffixedAlbumName("Holidays"), "");
}

// A gallery whose album folder stands where a page now goes: an album named "test2.htm",
// published so by an earlier version, is gone from the source while the top album grew to
// need page test2.htm.
class AlbumFolderInTheWayTest : public AlbumFoldersTest {
protected:
    void publishAlbumAt(const std::string& folder) {
        addTree({"t1.jpg", "t2.jpg", "alb/a.jpg", "alb/b.jpg"});
        ASSERT_EQ(generate(), RunOutcome::Finished);
        // What that version published: the album's files under the folder's own name.
        fs::rename(m_dir.path() / "site" / "alb", m_dir.path() / "site" / folder);
        const std::string manifest = sitePath(galleryFiles::manifest("test"));
        PublishedManifest::Files files;
        const auto earlier = PublishedManifest::read(manifest);
        ASSERT_TRUE(earlier);
        for (const auto& [name, identity] : *earlier) {
            files.emplace(name.starts_with("alb/") ? folder + name.substr(3) : name, identity);
        }
        writeFile(manifest, PublishedManifest::format(files));
        fs::remove_all(m_dir.path() / "src" / "alb");
        addTree({"t3.jpg", "t4.jpg"});
    }
};

TEST_F(AlbumFolderInTheWayTest, TheProgramsOwnFolderGivesWayToThePage) {
    for (const bool webReady : {false, true}) {
        SCOPED_TRACE(webReady ? "web-ready" : "classic");
        fs::remove_all(m_dir.path() / "src");
        fs::remove_all(m_dir.path() / "site");
        fs::create_directories(m_dir.path() / "site");
        m_settings.setWebReady(webReady);
        // A classic gallery's next page, a web-ready one's next picture page.
        const std::string page = webReady ? "test0004.jpg.htm" : "test2.htm";
        publishAlbumAt(page);
        ASSERT_NO_THROW(generate());
        EXPECT_TRUE(fs::is_regular_file(m_dir.path() / "site" / page));
        EXPECT_EQ(brokenLinks(), std::vector<std::string>());
        // And the next run is an ordinary one.
        ASSERT_NO_THROW(generate());
    }
}

TEST_F(AlbumFolderInTheWayTest, AUsersFileInItIsKeptAndTheClashSaidPlainly) {
    publishAlbumAt("test2.htm");
    writeFile(m_dir.path() / "site" / "test2.htm" / "notes.txt", "mine");
    const auto before = snapshot(m_dir.path() / "site");
    try {
        generate();
        ADD_FAILURE() << "the page was put where the user's folder is";
    } catch (const RunError& error) {
        EXPECT_THAT(error.what(), HasSubstr("test2.htm"));
        EXPECT_THAT(error.what(), HasSubstr("notes.txt"));
        EXPECT_THAT(error.what(), HasSubstr("Nothing was changed"));
    }
    EXPECT_EQ(snapshot(m_dir.path() / "site"), before);
}

// An album taken out of the source, or renamed, leaves nothing of itself in the gallery:
// its background and button images go with its pages and copies, and so does its folder.
TEST_F(AlbumFoldersTest, AnAlbumThatGoesLeavesNoFileOrFolderBehind) {
    for (const bool webReady : {false, true}) {
        for (const bool renamed : {false, true}) {
            SCOPED_TRACE(std::string(webReady ? "web-ready" : "classic") +
                         (renamed ? ", renamed" : ", removed"));
            fs::remove_all(m_dir.path() / "src");
            fs::remove_all(m_dir.path() / "site");
            fs::create_directories(m_dir.path() / "site");
            m_settings.setWebReady(webReady);
            addTree({"top.jpg", "alb/a.jpg", "alb/deeper/b.jpg"});
            ASSERT_EQ(generate(), RunOutcome::Finished);
            ASSERT_TRUE(fs::exists(m_dir.path() / "site" / "alb" / "deeper"));
            if (renamed) {
                fs::rename(m_dir.path() / "src" / "alb", m_dir.path() / "src" / "new");
            } else {
                fs::remove_all(m_dir.path() / "src" / "alb");
            }
            ASSERT_EQ(generate(), RunOutcome::Finished);
            EXPECT_FALSE(fs::exists(m_dir.path() / "site" / "alb"));
            const auto listed = PublishedManifest::read(sitePath(galleryFiles::manifest("test")));
            ASSERT_TRUE(listed);
            for (const auto& [name, identity] : *listed) {
                EXPECT_FALSE(name.starts_with("alb/")) << name;
            }
            EXPECT_EQ(brokenLinks(), std::vector<std::string>());
        }
    }
}

// Files left out in several albums are named from the top of the source, and counted once.
TEST_F(AlbumFoldersTest, LeftOutFilesAreNamedFromTheTopAndCountedOnce) {
    addTree({"top.jpg", "alb/a.jpg"});
    for (const char* name : {"b1.jpg", "b2.jpg", "alb/b3.jpg", "alb/deeper/b4.jpg"}) {
        fs::create_directories((m_dir.path() / "src" / name).parent_path());
        writeFile(m_dir.path() / "src" / name, "broken");
    }
    writePicture(m_dir.path() / "src" / "alb" / "deeper" / "c.jpg", "c");
    for (const bool webReady : {false, true}) {
        SCOPED_TRACE(webReady ? "web-ready" : "classic");
        m_settings.setWebReady(webReady);
        ASSERT_EQ(generate(), RunOutcome::Finished);
        std::vector<std::string> names;
        for (const LeftOutFile& file : m_leftOut) {
            names.push_back(file.name);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"alb/b3.jpg", "alb/deeper/b4.jpg", "b1.jpg",
                                                   "b2.jpg"}));
        EXPECT_THAT(messages(), HasSubstr("4 files are not pictures and were left out: "));
        EXPECT_THAT(messages(), HasSubstr(" and 1 more."));
    }
}

// The pictures of an album go while the run is making its copies: the run says so, and
// leaves the gallery as it was.
TEST_F(AlbumFoldersTest, PicturesThatGoMidRunAreSaidToHaveGone) {
    class VanishingHost : public ScriptedHost {
    public:
        explicit VanishingHost(fs::path folder) : m_folder(std::move(folder)) {}
        void albumStarted(const std::string& album) override {
            // Its second start is the copies' stage: the pictures were listed already.
            if (album == "alb" && ++m_starts == 2) {
                fs::remove_all(m_folder);
            }
        }

    private:
        fs::path m_folder;
        int m_starts = 0;
    };
    addTree({"top.jpg", "alb/a.jpg", "alb/b.jpg"});
    m_settings.setWebReady(true);
    VanishingHost host(m_dir.path() / "src" / "alb");
    GalleryRun run(m_settings, host, m_dir.str("app"));
    run.setPictureProcessor(std::make_unique<FakeProcessor>());
    run.setMetadataReader(std::make_unique<PlainMetadataReader>());
    try {
        run.run();
        ADD_FAILURE() << "a run whose pictures went was published";
    } catch (const RunError& error) {
        EXPECT_THAT(error.what(), HasSubstr("moved or removed while the run was reading them"));
        EXPECT_THAT(error.what(), HasSubstr(m_dir.str("src/alb")));
        EXPECT_THAT(error.what(), HasSubstr("nothing was changed"));
    }
    EXPECT_FALSE(siteHas("test0.htm"));
    EXPECT_FALSE(siteHas("test.pdx"));
}

// Runs f in a child process that cannot read the folders given: as another user when the
// tests run as root (who reads every folder), else after taking the folders' permissions
// away. Returns f's result, or -1 when the child failed otherwise.
int runWithoutAccess(const fs::path& top, const std::vector<fs::path>& unreadable,
                     const std::function<int()>& f) {
    if (::geteuid() == 0) {
        // Everything else stays open to the other user.
        fs::permissions(top, fs::perms::all);
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            fs::permissions(entry.path(), entry.is_directory()
                                              ? fs::perms::all
                                              : fs::perms::owner_all | fs::perms::group_read |
                                                    fs::perms::others_read);
        }
    }
    for (const fs::path& folder : unreadable) {
        fs::permissions(folder, fs::perms::none);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(100);
        }
        int result = 101;
        try {
            result = f();
        } catch (...) {
        }
        ::_exit(result);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const fs::path& folder : unreadable) {
        fs::permissions(folder, fs::perms::owner_all);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder below the top that cannot be read is left out and named; the rest is published.
// A top folder that cannot be read is still refused.
TEST_F(AlbumFoldersTest, AnUnreadableFolderIsLeftOutAndNamed) {
    addTree({"top.jpg", "alb/a.jpg", "lost+found/x.jpg", "alb/private/y.jpg"});
    const fs::path source = m_dir.path() / "src";
    const int result =
        runWithoutAccess(m_dir.path(), {source / "lost+found", source / "alb" / "private"}, [&] {
            if (generate() != RunOutcome::Finished) {
                return 1;
            }
            std::vector<std::string> names;
            for (const LeftOutFile& file : m_leftOut) {
                names.push_back(file.name +
                                (file.reason == LeftOutReason::UnreadableFolder ? "" : "?"));
            }
            if (names != std::vector<std::string>{"lost+found", "alb/private"} &&
                names != std::vector<std::string>{"alb/private", "lost+found"}) {
                return 2;
            }
            return siteHas("test0001.jpg") && siteHas("alb/test0001.jpg") &&
                           messages().find("2 folders could not be read and were left out") !=
                               std::string::npos
                       ? 0
                       : 3;
        });
    EXPECT_EQ(result, 0);

    const int refused = runWithoutAccess(m_dir.path(), {source}, [&] {
        try {
            generate();
        } catch (const RunError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(refused, 0);
}

} // namespace
} // namespace vistrel
