// The memory a clip's copy takes: how the decoder and the encoder share the budget by what
// the header says, and the decoder held to its share whatever the stream keeps.

#include "clip_memory.h"
#include "clip_source.h"
#include "test_clips.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

constexpr long long kDefaultCopy = 1600LL * 900;

// Frames of 8192 x 8192 cannot be held two at once beside an encoder, while the largest
// frames cameras and phones record are made into copies, each within the budget.
TEST(ClipMemory, FramesThatTwoOfDoNotFitAreRefusedAndCamerasFramesFit) {
    const struct {
        const char* label;
        int width;
        int height;
        AVPixelFormat format;
        bool fits;
    } cases[] = {
        {"8192 x 8192", 8192, 8192, AV_PIX_FMT_YUV420P, false},
        {"8K phone", 7680, 4320, AV_PIX_FMT_YUV420P, true},
        {"4K HDR phone", 3840, 2160, AV_PIX_FMT_YUV420P10LE, true},
        {"Full HD", 1920, 1080, AV_PIX_FMT_YUV420P, true},
    };
    for (const auto& frame : cases) {
        SCOPED_TRACE(frame.label);
        const std::int64_t bytes = frameCharge(frame.width, frame.height, frame.format);
        if (!frame.fits) {
            EXPECT_THROW(clipMemoryPlan(bytes, kDefaultCopy, true), ClipUnreadable);
            continue;
        }
        const ClipMemoryPlan plan = clipMemoryPlan(bytes, kDefaultCopy, true);
        EXPECT_GE(plan.decoderLimit, 2 * bytes);
        EXPECT_GE(plan.encoder.threads, 1);
        EXPECT_LE(plan.encoder.bytes + plan.decoderLimit, kClipMemoryBudget);
    }
    // A 4K HDR phone's stream keeps up to seven frames (six of its level's and the one in
    // hand): the decoder gets room for them.
    EXPECT_GE(clipMemoryPlan(frameCharge(3840, 2160, AV_PIX_FMT_YUV420P10LE), kDefaultCopy, true)
                  .decoderLimit,
              7 * frameCharge(3840, 2160, AV_PIX_FMT_YUV420P10LE));
}

// A clip that plays as it is keeps its size, and its poster frames are of that size: an 8K
// one is encoded into a smaller copy instead, for want of room for them.
TEST(ClipMemory, AClipIsCopiedAsItIsOnlyWhileItsPostersFit) {
    EXPECT_TRUE(remuxFits(frameCharge(3840, 2160, AV_PIX_FMT_YUV420P), 3840LL * 2160));
    EXPECT_FALSE(remuxFits(frameCharge(7680, 4320, AV_PIX_FMT_YUV420P), 7680LL * 4320));
}

// A small copy of a small clip leaves the encoder room to look ahead as far as it likes;
// a larger copy looks less far, and no copy is made larger than the encoder can take.
TEST(ClipMemory, TheEncoderLooksAheadAsFarAsItsShareAllows) {
    const std::int64_t fullHd = frameCharge(1920, 1080, AV_PIX_FMT_YUV420P);
    const EncoderPlan small = clipMemoryPlan(fullHd, 640LL * 360, true).encoder;
    const EncoderPlan large = clipMemoryPlan(fullHd, kMaxCopyPixels, true).encoder;
    EXPECT_EQ(small.lookahead, 30);
    EXPECT_LT(large.lookahead, small.lookahead);
    const auto [width, height] = withinCopyPixels(1600, 1600);
    EXPECT_EQ(width, height);
    EXPECT_LE(static_cast<long long>(width) * height, kMaxCopyPixels);
    EXPECT_GE(width, 1436);
    EXPECT_EQ(withinCopyPixels(1920, 1080), (std::pair<int, int>{1920, 1080}));
}

// However many frames its header lets one expect, a stream that keeps more than its decoder's
// share is refused as soon as it does.
TEST(ClipMemory, ADecoderHoldsItsFramesWithinItsBudget) {
    test::TempDir dir;
    test::makeClip(dir.path() / "clip.mp4", test::ClipKind::SmallH264);
    const std::int64_t frame = frameCharge(320, 240, AV_PIX_FMT_YUV420P);
    // The clip's stream keeps a frame it refers to beside the frame in hand.
    const struct {
        std::int64_t limit;
        bool exceeded;
    } cases[] = {{frame * 3 / 2, true}, {frame * 16, false}};
    for (const auto& share : cases) {
        SCOPED_TRACE(share.limit);
        ClipSource clip = openClip(dir.str("clip.mp4"), 0);
        FrameBudget budget(share.limit);
        CodecContext decoder = openDecoder(clip.video(), 0, &budget);
        Packet packet = newPacket();
        Frame decoded = newFrame();
        int frames = 0;
        const auto decode = [&](const AVPacket* sent) {
            avcodec_send_packet(decoder.get(), sent);
            while (avcodec_receive_frame(decoder.get(), decoded.get()) >= 0) {
                ++frames;
                av_frame_unref(decoded.get());
            }
        };
        while (av_read_frame(clip.input.get(), packet.get()) >= 0) {
            if (packet->stream_index == clip.videoIndex) {
                decode(packet.get());
            }
            av_packet_unref(packet.get());
        }
        decode(nullptr);
        EXPECT_EQ(budget.exceeded(), share.exceeded);
        if (!share.exceeded) {
            EXPECT_EQ(frames, 50);
        }
    }
}

} // namespace
} // namespace vistrel
