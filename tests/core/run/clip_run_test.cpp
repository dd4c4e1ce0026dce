// Runs that publish video clips among the pictures, with the real picture and clip makers
// over clips made by the ffmpeg program.

#include "common/run_error.h"
#include "fake_picture_processor.h"
#include "make/clip_processor.h"
#include "make/picture_processor.h"
#include "run/run_messages.h"
#include "run_fixture.h"
#include "test_clips.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <vips/vips8>

namespace vistrel {
namespace {

using namespace test;
namespace fs = std::filesystem;

// The real clip maker, counting the clips it is asked to make.
class CountingClipProcessor : public ClipProcessor {
public:
    explicit CountingClipProcessor(int* made) : m_made(made) {}

    std::optional<ClipInfo> probe(const std::string& path, long long maxPixels,
                                  std::string* error) override {
        return m_real->probe(path, maxPixels, error);
    }
    std::vector<ClipOutcome> process(const std::vector<ClipJob>& jobs,
                                     const ClipProgress& progress) override {
        *m_made += static_cast<int>(jobs.size());
        return m_real->process(jobs, progress);
    }

private:
    int* m_made;
    std::unique_ptr<ClipProcessor> m_real = makeFfmpegClipProcessor();
};

// Asks the run to stop once a clip's encode is under way.
class StoppingHost : public ScriptedHost {
public:
    void clipProgress(int, int, long long frames, long long total) override {
        if (frames > 0 && stopAtFrames == 0) {
            stopAtFrames = frames;
            totalFrames = total;
        }
    }
    bool stopRequested() override { return stopAtFrames > 0; }

    long long stopAtFrames = 0;
    long long totalFrames = 0;
};

class ClipRunTest : public RunFixture {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("vistrel_core_tests"), 0); }

    ClipRunTest() {
        m_settings.setWebReady(true);
        m_settings.setVideos(true);
        m_settings.setKeepNames(Choice::On);
        m_settings.setPictureKind(ImageKind::Jpg);
    }

    RunOutcome runWith(RunHost& host) {
        GalleryRun run(m_settings, host, m_dir.str("app"));
        run.setPictureProcessor(makeVipsPictureProcessor(2));
        run.setClipProcessor(std::make_unique<CountingClipProcessor>(&m_clipsMade));
        run.setMetadataReader(std::make_unique<PlainMetadataReader>());
        const RunOutcome outcome = run.run();
        m_leftOut = run.leftOutFiles();
        m_withPlace = run.originalsWithPlace();
        m_withheld = run.originalsWithheld();
        m_pictureCount = run.pictureCount();
        m_clipCount = run.clipCount();
        return outcome;
    }

    void addClip(const std::string& name, ClipKind kind) {
        makeClip(m_dir.path() / "src" / name, kind);
    }

    // The pictures' names in the order the project records them.
    std::vector<std::string> recordedOrder() const {
        std::vector<std::string> names;
        const std::string project = site("test.pdx");
        const std::regex record(R"re(^\d+,"([^"]+)")re", std::regex::multiline);
        for (auto it = std::sregex_iterator(project.begin(), project.end(), record);
             it != std::sregex_iterator(); ++it) {
            names.push_back((*it)[1]);
        }
        return names;
    }

    int m_clipsMade = 0;
    LeftOutFiles m_leftOut;
    std::vector<std::string> m_withPlace;
    std::vector<std::string> m_withheld;
    int m_pictureCount = 0;
    int m_clipCount = 0;
};

TEST_F(ClipRunTest, ClipsArePublishedAmongThePicturesAndAnUnreadableOneIsNamed) {
    makeJpeg(m_dir.path() / "src" / "beach.jpg", 64, 48);
    addClip("phone.mp4", ClipKind::PhonePortrait);
    addClip("sea.webm", ClipKind::Vp9Webm);
    addClip("old.MOV", ClipKind::MotionJpegMov);
    addClip("cut.mp4", ClipKind::Truncated);
    ASSERT_EQ(runWith(m_host), RunOutcome::Finished);

    ASSERT_EQ(m_leftOut.size(), 1U);
    EXPECT_EQ(m_leftOut[0].name, "cut.mp4");
    EXPECT_EQ(m_leftOut[0].reason, LeftOutReason::NotClip);
    EXPECT_EQ(m_pictureCount, 4);
    EXPECT_EQ(recordedOrder(),
              (std::vector<std::string>{"beach.jpg", "old.MOV", "phone.mp4", "sea.webm"}));

    // Every clip is reachable from the table of contents: its thumbnail leads to a page on
    // which its link is the web copy, with its poster.
    const std::string toc = site("test0.htm");
    const std::string& pages = toc;
    const struct {
        const char* stem;
        const char* length;
    } clips[] = {{"old", "0:02"}, {"phone", "0:02"}, {"sea", "0:02"}};
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.stem);
        const std::string copy = std::string("web/") + clip.stem + ".mp4";
        const std::string poster = std::string("web/") + clip.stem + ".jpg";
        // The thumbnail opens the clip's own page, named after its source.
        EXPECT_NE(pages.find("href=\"" + std::string(clip.stem) + "."), std::string::npos);
        EXPECT_NE(pages.find("data-kind=\"video\" data-poster=\"" + poster + "\""),
                  std::string::npos);
        EXPECT_NE(toc.find(std::string("<img src=\"thumbs/") + clip.stem + ".webp\""),
                  std::string::npos);
        for (const std::string& file : {copy, poster, "thumbs/" + std::string(clip.stem) + ".webp",
                                        "thumbs2x/" + std::string(clip.stem) + ".webp"}) {
            EXPECT_TRUE(siteHas(file)) << file;
        }
        EXPECT_EQ(probeClip(sitePath(copy)).at("video.codec_name"), "h264");
    }
    // The table of contents marks each clip's thumbnail with its length.
    const std::regex marked(
        R"(<a class="pic clip"[^>]*><img[^>]*><span class="len"><span class="vh">Video, </span>0:02</span>)");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(toc.begin(), toc.end(), marked), std::sregex_iterator()),
        3);
    // The phone clip's poster, and so its thumbnails, stand upright.
    const auto poster = probeClip(sitePath("web/phone.jpg"));
    EXPECT_EQ(poster.at("video.width"), "240");
    EXPECT_EQ(poster.at("video.height"), "320");
    // Nothing full-size and no poster scratch is published.
    for (const char* name : {"phone.mp4", "sea.webm", "old.MOV", "cut.mp4", "web/cut.mp4"}) {
        EXPECT_FALSE(siteHas(name)) << name;
    }
    for (const std::string& name : fileNames(m_dir.path() / "site" / "web")) {
        EXPECT_EQ(name.find("poster"), std::string::npos) << name;
    }
}

// Clips go with web-ready pages that ask for them, and nowhere else.
TEST_F(ClipRunTest, ClipsArePublishedOnlyWhenAskedForInWebReadyPages) {
    makeJpeg(m_dir.path() / "src" / "pic01.jpg");
    addClip("clip.mp4", ClipKind::SmallH264);
    const struct {
        bool webReady;
        bool videos;
        bool published;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& choice : cases) {
        SCOPED_TRACE(std::to_string(choice.webReady) + " " + std::to_string(choice.videos));
        fs::remove_all(m_dir.path() / "site");
        fs::create_directories(m_dir.path() / "site");
        m_settings.setWebReady(choice.webReady);
        m_settings.setVideos(choice.videos);
        m_clipsMade = 0;
        ASSERT_EQ(runWith(m_host), RunOutcome::Finished);
        EXPECT_EQ(siteHas("web/clip.mp4"), choice.published);
        EXPECT_EQ(m_clipsMade, choice.published ? 1 : 0);
        EXPECT_EQ(m_pictureCount, choice.published ? 2 : 1);
        EXPECT_EQ(m_clipCount, choice.published ? 1 : 0);
        EXPECT_TRUE(m_leftOut.empty());
    }
}

// A clip's original leaves the computer with the place it was recorded only when asked: it
// cannot be cleaned without rewriting it, so one that names a place is withheld.
TEST_F(ClipRunTest, OriginalsOfClipsThatNameAPlaceArePublishedOnlyWhenThePlaceIsKept) {
    addClip("placed.mp4", ClipKind::SmallH264);
    addClip("plain.webm", ClipKind::Vp9Webm);
    m_settings.setPublishOriginals(true);
    const struct {
        bool keepLocation;
        bool placedPublished;
        std::vector<std::string> withPlace;
        std::vector<std::string> withheld;
    } cases[] = {{false, false, {}, {"placed.mp4"}}, {true, true, {"placed.mp4"}, {}}};
    for (const auto& choice : cases) {
        SCOPED_TRACE(choice.keepLocation);
        m_settings.setKeepLocation(choice.keepLocation);
        ASSERT_EQ(runWith(m_host), RunOutcome::Finished);
        EXPECT_EQ(siteHas("placed.mp4"), choice.placedPublished);
        EXPECT_TRUE(siteHas("plain.webm"));
        EXPECT_EQ(m_withPlace, choice.withPlace);
        EXPECT_EQ(m_withheld, choice.withheld);
        // The web copy never names the place.
        EXPECT_EQ(site("web/placed.mp4").find("48.8584"), std::string::npos);
    }
}

// A clip's subtitle or data track may say where it was made (drones write their position in
// one): such an original is published only when the place is kept, and named either way. A
// timecode track tells only a time. The web copy holds the pictures and the sound alone.
TEST_F(ClipRunTest, OriginalsWithOtherTracksArePublishedOnlyWhenThePlaceIsKept) {
    addClip("subtitled.mp4", ClipKind::Subtitled);
    addClip("drone.mov", ClipKind::DataTrack);
    addClip("fonts.mkv", ClipKind::Attachment);
    addClip("timed.mov", ClipKind::Timecode);
    m_settings.setPublishOriginals(true);
    const std::vector<std::string> named = {"drone.mov", "fonts.mkv", "subtitled.mp4"};
    const struct {
        bool keepLocation;
        bool published;
        std::vector<std::string> withPlace;
        std::vector<std::string> withheld;
    } cases[] = {{false, false, {}, named}, {true, true, named, {}}};
    for (const auto& choice : cases) {
        SCOPED_TRACE(choice.keepLocation);
        m_settings.setKeepLocation(choice.keepLocation);
        ASSERT_EQ(runWith(m_host), RunOutcome::Finished);
        ASSERT_TRUE(m_leftOut.empty());
        for (const std::string& name : named) {
            EXPECT_EQ(siteHas(name), choice.published) << name;
        }
        EXPECT_TRUE(siteHas("timed.mov"));
        std::sort(m_withPlace.begin(), m_withPlace.end());
        std::sort(m_withheld.begin(), m_withheld.end());
        EXPECT_EQ(m_withPlace, choice.withPlace);
        EXPECT_EQ(m_withheld, choice.withheld);
        const struct {
            const char* copy;
            std::vector<std::string> streams;
        } copies[] = {{"web/subtitled.mp4", {"video", "audio"}},
                      {"web/drone.mp4", {"video"}},
                      {"web/fonts.mp4", {"video"}},
                      {"web/timed.mp4", {"video"}}};
        for (const auto& copy : copies) {
            EXPECT_EQ(streamTypes(sitePath(copy.copy)), copy.streams) << copy.copy;
        }
    }
}

// A file under a clip's name that names other files (a playlist, a list of files, a stream's
// address) is left out and named, and nothing it names is published: here a clip outside
// the source folder. Date order reads each clip's header first.
TEST_F(ClipRunTest, AFileThatNamesOtherFilesIsLeftOutAndWhatItNamesIsNotPublished) {
    const fs::path secret = m_dir.path() / "private" / "secret.ts";
    fs::create_directories(secret.parent_path());
    makeNamedClip(secret);
    std::vector<std::string> names;
    for (const NamingFile& file : filesNaming("../private/secret.ts", secret)) {
        writeFile(m_dir.path() / "src" / file.name, file.content);
        names.push_back(file.name);
    }
    addClip("good.mp4", ClipKind::SmallH264);
    for (const PictureOrder order : {PictureOrder::Name, PictureOrder::DateTaken}) {
        SCOPED_TRACE(static_cast<int>(order));
        m_settings.setPictureOrder(order);
        ASSERT_EQ(runWith(m_host), RunOutcome::Finished);
        std::vector<std::string> leftOut;
        for (const LeftOutFile& file : m_leftOut) {
            EXPECT_EQ(file.reason, LeftOutReason::NotClip) << file.name;
            leftOut.push_back(file.name);
        }
        std::sort(leftOut.begin(), leftOut.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(leftOut, names);
        EXPECT_EQ(m_clipCount, 1);
        EXPECT_EQ(fileNames(m_dir.path() / "site" / "web"),
                  (std::vector<std::string>{"good.jpg", "good.mp4"}));
    }
}

// A clip whose frames have more pixels than the run allows is left out and named, though its
// copy would be small enough: its frames are never decoded.
TEST_F(ClipRunTest, AClipWithFramesOverThePixelLimitIsLeftOutAsTooLarge) {
    makeJpeg(m_dir.path() / "src" / "beach.jpg", 64, 48);
    addClip("camera.mp4", ClipKind::Camera1080);
    m_settings.setMaxPixels(1'000'000);
    m_settings.setDisplaySize(640);
    ASSERT_EQ(runWith(m_host), RunOutcome::Finished);
    ASSERT_EQ(m_leftOut.size(), 1U);
    EXPECT_EQ(m_leftOut[0].name, "camera.mp4");
    EXPECT_EQ(m_leftOut[0].reason, LeftOutReason::ClipTooLarge);
    EXPECT_EQ(leftOutFilesMessage(m_leftOut, m_settings.maxPixels()),
              "1 video clip has frames too large to publish and was left out: camera.mp4.");
    EXPECT_FALSE(siteHas("web/camera.mp4"));
    EXPECT_EQ(m_pictureCount, 1);
}

TEST_F(ClipRunTest, AnUnchangedClipIsNeverMadeAgainAndAChangedOneIs) {
    addClip("a.mp4", ClipKind::SmallH264);
    addClip("b.webm", ClipKind::Vp9Webm);
    ASSERT_EQ(runWith(m_host), RunOutcome::Finished);
    EXPECT_EQ(m_clipsMade, 2);
    const std::string copy = site("web/b.mp4");

    m_clipsMade = 0;
    ASSERT_EQ(runWith(m_host), RunOutcome::Finished);
    EXPECT_EQ(m_clipsMade, 0);
    EXPECT_EQ(site("web/b.mp4"), copy);
    EXPECT_NE(site("test0.htm").find("data-kind=\"video\""), std::string::npos);

    // Another clip under the same name is another file: made anew.
    fs::remove(m_dir.path() / "src" / "a.mp4");
    addClip("a.mp4", ClipKind::PhonePortrait);
    ASSERT_EQ(runWith(m_host), RunOutcome::Finished);
    EXPECT_EQ(m_clipsMade, 1);
    EXPECT_EQ(probeClip(sitePath("web/a.mp4")).at("video.height"), "320");
}

TEST_F(ClipRunTest, DateOrderPlacesClipsByTheirRecordingTime) {
    const struct {
        const char* name;
        const char* recorded;
    } clips[] = {{"a.mp4", "2021-06-01T10:00:00Z"}, {"b.mp4", "2019-06-01T10:00:00Z"}};
    for (const auto& clip : clips) {
        const fs::path plain = m_dir.path() / "plain.mp4";
        makeClip(plain, ClipKind::SmallH264);
        ASSERT_EQ(runProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", plain.string(), "-c",
                              "copy", "-metadata", std::string("creation_time=") + clip.recorded,
                              (m_dir.path() / "src" / clip.name).string()}),
                  0);
        fs::remove(plain);
    }
    // A picture without a date of its own is dated by its file: 2020 between the two.
    makeJpeg(m_dir.path() / "src" / "c.jpg", 32, 24);
    ASSERT_EQ(runProgram({"touch", "-d", "2020-06-01 10:00:00",
                          (m_dir.path() / "src" / "c.jpg").string()}),
              0);
    m_settings.setPictureOrder(PictureOrder::DateTaken);
    ASSERT_EQ(runWith(m_host), RunOutcome::Finished);
    EXPECT_EQ(recordedOrder(), (std::vector<std::string>{"b.mp4", "c.jpg", "a.mp4"}));
}

// Stop in the middle of a clip's encode ends the run at once and leaves the gallery as it was.
TEST_F(ClipRunTest, StopDuringAnEncodeLeavesTheEarlierGalleryAsItWas) {
    makeJpeg(m_dir.path() / "src" / "pic01.jpg");
    ASSERT_EQ(runWith(m_host), RunOutcome::Finished);
    const auto before = snapshot(m_dir.path() / "site");

    addClip("long.mp4", ClipKind::Long720);
    // Smaller than the clip, so that it is encoded rather than remuxed.
    m_settings.setDisplaySize(640);
    StoppingHost host;
    EXPECT_THROW(runWith(host), RunStopped);
    EXPECT_GT(host.stopAtFrames, 0);
    EXPECT_LT(host.stopAtFrames, host.totalFrames);
    EXPECT_EQ(snapshot(m_dir.path() / "site"), before);
}

} // namespace
} // namespace vistrel
