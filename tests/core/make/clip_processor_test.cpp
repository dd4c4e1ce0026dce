// The FFmpeg clip maker: web copies every browser plays, upright, within the display size,
// their index first and without the recording place, and a poster frame of each.

#include "common/run_error.h"
#include "make/clip_processor.h"
#include "test_clips.h"
#include "test_support.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::ClipKind;

struct ClipCase {
    const char* file;
    ClipKind kind;
    int copyWidth;
    int copyHeight;
    bool remuxed;
    int rotation;
    const char* videoCodec;
    // Whether the original names the place it was recorded.
    bool place;
};

const ClipCase kClipCases[] = {
    // Too large for the display size: made smaller, never remuxed.
    {"camera.mp4", ClipKind::Camera1080, 1600, 900, false, 0, "h264", true},
    // Stored sideways: turned upright, so taller than wide.
    {"phone.mp4", ClipKind::PhonePortrait, 240, 320, false, 270, "h264", false},
    {"clip.webm", ClipKind::Vp9Webm, 320, 240, false, 0, "vp9", false},
    {"clip.MOV", ClipKind::MotionJpegMov, 320, 240, false, 0, "mjpeg", false},
    // Already H.264 and AAC in MP4 within the size: its streams are copied as they are.
    {"small.mp4", ClipKind::SmallH264, 320, 240, true, 0, "h264", true},
    // Stored in narrow pixels: widened to square ones, so encoded though it is H.264.
    {"wide.mp4", ClipKind::Anamorphic, 320, 240, false, 0, "h264", false},
};

class ClipProcessorTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_clips = std::make_unique<test::TempDir>();
        for (const ClipCase& clip : kClipCases) {
            test::makeClip(s_clips->path() / clip.file, clip.kind);
        }
        test::makeClip(s_clips->path() / "cut.mp4", ClipKind::Truncated);
    }
    static void TearDownTestSuite() { s_clips.reset(); }

    void SetUp() override { fs::create_directories(m_out.path() / "web"); }

    ClipJob job(const std::string& file, int longEdge = 1600) const {
        const std::string stem =
            fs::path(file).stem().string() + fs::path(file).extension().string().substr(1);
        return {s_clips->str(file), m_out.str("web/" + stem), m_out.str("web/" + stem + "-poster"),
                longEdge};
    }

    static std::unique_ptr<test::TempDir> s_clips;
    test::TempDir m_out;
    std::unique_ptr<ClipProcessor> m_processor = makeFfmpegClipProcessor();
};

std::unique_ptr<test::TempDir> ClipProcessorTest::s_clips;

TEST_F(ClipProcessorTest, EveryClipGetsACopyEveryBrowserPlaysUprightWithoutItsPlace) {
    std::vector<ClipJob> jobs;
    for (const ClipCase& clip : kClipCases) {
        jobs.push_back(job(clip.file));
    }
    const std::vector<ClipOutcome> outcomes = m_processor->process(jobs, nullptr);
    ASSERT_EQ(outcomes.size(), std::size(kClipCases));
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const ClipCase& clip = kClipCases[i];
        const ClipOutcome& outcome = outcomes[i];
        SCOPED_TRACE(clip.file);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(outcome.copyFile, jobs[i].copyStem + ".mp4");
        EXPECT_EQ(outcome.posterFile, jobs[i].posterStem + ".jpg");
        EXPECT_EQ(outcome.remuxed, clip.remuxed);
        EXPECT_EQ(outcome.info.rotation, clip.rotation);
        EXPECT_EQ(outcome.info.videoCodec, clip.videoCodec);
        EXPECT_EQ(outcome.info.carriesPlace, clip.place);
        EXPECT_NEAR(outcome.info.duration, test::kClipSeconds, 0.2);
        EXPECT_EQ(outcome.copyWidth, clip.copyWidth);
        EXPECT_EQ(outcome.copyHeight, clip.copyHeight);

        const auto copy = test::probeClip(outcome.copyFile);
        EXPECT_EQ(copy.at("video.codec_name"), "h264");
        EXPECT_EQ(copy.at("video.pix_fmt"), "yuv420p");
        EXPECT_EQ(copy.at("video.width"), std::to_string(clip.copyWidth));
        EXPECT_EQ(copy.at("video.height"), std::to_string(clip.copyHeight));
        EXPECT_FALSE(copy.contains("video.rotation")) << "the copy is turned, not marked";
        EXPECT_EQ(copy.at("audio.codec_name"), "aac");
        EXPECT_FALSE(copy.contains("format.location"));
        EXPECT_EQ(test::readFile(outcome.copyFile).find("48.8584"), std::string::npos);

        // The index before the media: playing starts before the whole file is in.
        const std::vector<std::string> boxes = test::topLevelBoxes(outcome.copyFile);
        const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
        const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
        ASSERT_NE(moov, boxes.end());
        ASSERT_NE(mdat, boxes.end());
        EXPECT_LT(moov - boxes.begin(), mdat - boxes.begin());

        // What a player shows of the original, the copy shows the same way up.
        const std::vector<int> shown = test::quarterLevels(s_clips->path() / clip.file);
        const std::vector<int> copied = test::quarterLevels(outcome.copyFile);
        ASSERT_EQ(copied.size(), shown.size());
        for (std::size_t quarter = 0; quarter < shown.size(); ++quarter) {
            EXPECT_NEAR(copied[quarter], shown[quarter], 24) << "quarter " << quarter;
        }
        const auto poster = test::probeClip(outcome.posterFile);
        EXPECT_EQ(poster.at("video.width"), std::to_string(clip.copyWidth));
        EXPECT_EQ(poster.at("video.height"), std::to_string(clip.copyHeight));
    }
}

TEST_F(ClipProcessorTest, TheCopyKeepsTheTitleAndThePosterIsUpright) {
    const std::vector<ClipOutcome> outcomes =
        m_processor->process({job("camera.mp4"), job("phone.mp4")}, nullptr);
    ASSERT_TRUE(outcomes[0].ok && outcomes[1].ok);
    EXPECT_EQ(test::probeClip(outcomes[0].copyFile).at("format.title"), "Harbour");
    // The phone clip is still: its poster a second in is its first frame turned upright.
    const std::vector<int> shown = test::quarterLevels(s_clips->path() / "phone.mp4");
    const std::vector<int> poster = test::quarterLevels(outcomes[1].posterFile);
    ASSERT_EQ(poster.size(), 4U);
    ASSERT_EQ(shown, (std::vector<int>{0, 0, 255, 0})) << "the fixture lies on its side";
    for (std::size_t quarter = 0; quarter < 4; ++quarter) {
        EXPECT_NEAR(poster[quarter], shown[quarter], 24) << "quarter " << quarter;
    }
}

TEST_F(ClipProcessorTest, ACopyIsNeverEnlargedAndAnEdgeBelowTheClipMakesItSmaller) {
    struct SizeCase {
        int longEdge;
        int width;
        int height;
        bool remuxed;
    } cases[] = {{4000, 320, 240, true},
                 {320, 320, 240, true},
                 {160, 160, 120, false},
                 {101, 102, 76, false}};
    for (const SizeCase& size : cases) {
        SCOPED_TRACE(size.longEdge);
        test::TempDir out;
        fs::create_directories(out.path() / "web");
        const ClipJob small{s_clips->str("small.mp4"), out.str("web/small"),
                            out.str("web/small-poster"), size.longEdge};
        const ClipOutcome outcome = m_processor->process({small}, nullptr).front();
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(outcome.copyWidth, size.width);
        EXPECT_EQ(outcome.copyHeight, size.height);
        EXPECT_EQ(outcome.remuxed, size.remuxed);
    }
}

TEST_F(ClipProcessorTest, AClipThatCannotBeReadIsNamedAndLeavesNothingWhileTheOthersGoOn) {
    test::writeFile(s_clips->path() / "text.mkv", "not a clip at all\n");
    const std::vector<ClipOutcome> outcomes =
        m_processor->process({job("cut.mp4"), job("small.mp4"), job("text.mkv")}, nullptr);
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_FALSE(outcomes[0].error.empty());
    EXPECT_TRUE(outcomes[1].ok) << outcomes[1].error;
    EXPECT_FALSE(outcomes[2].ok);
    EXPECT_EQ(test::fileNames(m_out.path() / "web"),
              (std::vector<std::string>{"smallmp4-poster.jpg", "smallmp4.mp4"}));

    std::string reason;
    EXPECT_FALSE(m_processor->probe(s_clips->str("cut.mp4"), 0, &reason));
    EXPECT_FALSE(reason.empty());
    const auto phone = m_processor->probe(s_clips->str("phone.mp4"), 0, nullptr);
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->width, 240);
    EXPECT_EQ(phone->height, 320);
    EXPECT_EQ(phone->audioCodec, "aac");
}

TEST_F(ClipProcessorTest, ProgressCountsFramesOfEachClipUpToItsTotal) {
    std::vector<std::array<std::int64_t, 4>> calls;
    m_processor->process({job("small.mp4"), job("clip.webm")},
                         [&](int clip, int clips, std::int64_t frames, std::int64_t total) {
                             calls.push_back({clip, clips, frames, total});
                         });
    ASSERT_GE(calls.size(), 4U);
    EXPECT_EQ(calls.front(), (std::array<std::int64_t, 4>{1, 2, 0, calls.front()[3]}));
    EXPECT_EQ(calls.back(), (std::array<std::int64_t, 4>{2, 2, calls.back()[3], calls.back()[3]}));
    EXPECT_EQ(calls.back()[3], 50);
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GE(calls[i][0] * 100000 + calls[i][2], calls[i - 1][0] * 100000 + calls[i - 1][2]);
    }
}

// A playlist, a list of files or a stream's address under a clip's name is refused, by
// probe and process alike, and what it names is never read: the clip it names lies outside
// the folder.
TEST_F(ClipProcessorTest, AFileThatNamesOtherFilesIsRefusedAndNothingItNamesIsRead) {
    const fs::path secret = m_out.path() / "private" / "secret.ts";
    fs::create_directories(secret.parent_path());
    test::makeNamedClip(secret);
    fs::create_directories(m_out.path() / "source");
    for (const test::NamingFile& file : test::filesNaming("../private/secret.ts", secret)) {
        SCOPED_TRACE(file.name);
        const fs::path path = m_out.path() / "source" / file.name;
        test::writeFile(path, file.content);
        std::string reason;
        EXPECT_FALSE(m_processor->probe(path.string(), 0, &reason));
        EXPECT_NE(reason.find("not a video clip"), std::string::npos) << reason;
        const ClipOutcome outcome = m_processor->process(
            {{path.string(), m_out.str("web/copy"), m_out.str("web/poster")}}, nullptr)[0];
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.tooLarge);
        EXPECT_NE(outcome.error.find("not a video clip"), std::string::npos) << outcome.error;
        EXPECT_TRUE(test::fileNames(m_out.path() / "web").empty());
    }
}

// Cameras write their serial numbers into the H.264 stream as SEI user data, and encoders
// their settings: a copy carries neither, whether its stream is copied or encoded again.
TEST_F(ClipProcessorTest, NoCopyCarriesTheStreamsUserData) {
    test::makeClip(m_out.path() / "serial.mp4", ClipKind::SeiSerial);
    const std::string original = test::readFile(m_out.path() / "serial.mp4");
    ASSERT_NE(original.find(test::kClipSerial), std::string::npos) << "the fixture has no serial";
    ASSERT_NE(original.find("x264 - core"), std::string::npos);
    const struct {
        int longEdge;
        bool remuxed;
    } cases[] = {{1600, true}, {160, false}};
    for (const auto& size : cases) {
        SCOPED_TRACE(size.longEdge);
        test::TempDir out;
        fs::create_directories(out.path() / "web");
        const ClipOutcome outcome = m_processor
                                        ->process({{m_out.str("serial.mp4"), out.str("web/serial"),
                                                    out.str("web/serial-poster"), size.longEdge}},
                                                  nullptr)
                                        .front();
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(outcome.remuxed, size.remuxed);
        const std::string copy = test::readFile(outcome.copyFile);
        EXPECT_EQ(copy.find(test::kClipSerial), std::string::npos);
        if (size.remuxed) {
            // Every SEI message of the clip's stream stays behind, the encoder's too.
            EXPECT_EQ(copy.find("x264 - core"), std::string::npos);
        }
        // The copy still plays: every frame of it decodes.
        EXPECT_EQ(test::probeClip(outcome.copyFile).at("video.width"),
                  size.remuxed ? "320" : "160");
        EXPECT_NEAR(test::quarterLevels(outcome.copyFile)[0],
                    test::quarterLevels(m_out.path() / "serial.mp4")[0], 24);
    }
}

// A clip whose header claims frames of more pixels than the run allows is refused before a
// frame of it is decoded, however small its copy would be; MPEG-TS, whose header does not
// say, is measured once FFmpeg has read its stream's parameters.
TEST_F(ClipProcessorTest, AClipWithFramesOverThePixelLimitIsRefusedAsTooLarge) {
    ASSERT_EQ(
        test::runProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", s_clips->str("camera.mp4"),
                          "-c", "copy", "-f", "mpegts", m_out.str("camera.mts")}),
        0);
    const long long frame = 1920LL * 1080;
    const struct {
        std::string path;
        long long maxPixels;
        bool refused;
    } cases[] = {{s_clips->str("camera.mp4"), frame - 1, true},
                 {m_out.str("camera.mts"), frame - 1, true},
                 {s_clips->str("camera.mp4"), frame, false},
                 {m_out.str("camera.mts"), 0, false}};
    for (const auto& limit : cases) {
        SCOPED_TRACE(limit.path + " " + std::to_string(limit.maxPixels));
        std::string reason;
        const auto info = m_processor->probe(limit.path, limit.maxPixels, &reason);
        EXPECT_EQ(info.has_value(), !limit.refused) << reason;
        ClipJob small{limit.path, m_out.str("web/camera"), m_out.str("web/camera-poster"), 320};
        small.maxPixels = limit.maxPixels;
        const ClipOutcome outcome = m_processor->process({small}, nullptr).front();
        EXPECT_EQ(outcome.ok, !limit.refused) << outcome.error;
        EXPECT_EQ(outcome.tooLarge, limit.refused);
        if (limit.refused) {
            EXPECT_NE(outcome.error.find("1920 x 1080"), std::string::npos) << outcome.error;
            EXPECT_TRUE(test::fileNames(m_out.path() / "web").empty());
        }
        for (const std::string& name : test::fileNames(m_out.path() / "web")) {
            fs::remove(m_out.path() / "web" / name);
        }
    }
}

// Stop in the middle of a long encode ends it at the next report and leaves no half-made copy.
TEST_F(ClipProcessorTest, StopEndsALongEncodeAndLeavesNoFile) {
    test::makeClip(m_out.path() / "long.mp4", ClipKind::Long720);
    // Smaller than the clip, so that it is encoded rather than remuxed.
    const ClipJob longJob{m_out.str("long.mp4"), m_out.str("web/long"),
                          m_out.str("web/long-poster"), 640};
    std::int64_t stoppedAt = -1;
    std::int64_t total = 0;
    EXPECT_THROW(m_processor->process({longJob},
                                      [&](int, int, std::int64_t frames, std::int64_t frameTotal) {
                                          total = frameTotal;
                                          if (frames > 0) {
                                              stoppedAt = frames;
                                              throw RunStopped();
                                          }
                                      }),
                 RunStopped);
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, total);
    EXPECT_TRUE(test::fileNames(m_out.path() / "web").empty());
}

} // namespace
} // namespace vistrel
