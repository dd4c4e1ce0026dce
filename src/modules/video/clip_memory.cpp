#include "clip_memory.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>

namespace vistrel {

namespace {

// The frames a typical stream keeps in its decoder: its references, those waiting to be shown
// in order, and the one in hand.
constexpr std::int64_t kFramesKept = 8;
// The fewest a stream of moving pictures needs: the frame in hand and one it refers to.
constexpr std::int64_t kFewestFrames = 2;

// x264's memory at the "fast" preset in bytes a pixel of the copy, as measured: what it keeps
// whatever it is told, each frame it looks ahead, and each thread beyond the first.
constexpr double kEncoderBase = 56;
constexpr double kEncoderPerLookahead = 3.4;
constexpr double kEncoderPerThread = 12;
constexpr int kMostEncoderThreads = 4;
constexpr int kMostLookahead = 30;
// Fewer frames looked ahead than this cost more in size than a thread gains in time.
constexpr int kFewestThreadedLookahead = 10;

// The scaled and turned frames, the poster's and the last frame kept: yuv420p at the copy's
// size, with room to spare.
constexpr std::int64_t kShapingBytesPerPixel = 6;

int cores() {
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

int evenBelow(double size) {
    return std::max(2, static_cast<int>(size) / 2 * 2);
}

// One frame the decoder holds: its charge and the buffer the decoder's pool lent.
struct HeldFrame {
    std::atomic<std::int64_t>* held;
    std::int64_t bytes;
    AVBufferRef* lent;
};

} // namespace

std::int64_t frameCharge(int width, int height, int format) {
    const auto pixels = static_cast<std::int64_t>(std::max(width, 0)) * std::max(height, 0);
    const AVPixelFormat kind = format < 0 ? AV_PIX_FMT_YUV420P : static_cast<AVPixelFormat>(format);
    const int bytes = av_image_get_buffer_size(kind, width, height, 1);
    // Motion vectors and block modes: H.264 keeps about half a byte a pixel, HEVC 3/4.
    const std::int64_t tables = pixels * 3 / 4;
    // A size the image functions refuse is counted at the costliest format's.
    return (bytes < 0 ? pixels * 6 : bytes) + tables;
}

bool FrameBudget::watch(AVCodecContext* decoder) {
    if (!(decoder->codec->capabilities & AV_CODEC_CAP_DR1)) {
        return false;
    }
    decoder->opaque = this;
    decoder->get_buffer2 = getBuffer;
    return true;
}

// FFmpeg asks for one frame at a time, from whichever decoding thread; frames are given back
// from any thread.
int FrameBudget::getBuffer(AVCodecContext* decoder, AVFrame* frame, int flags) {
    auto* budget = static_cast<FrameBudget*>(decoder->opaque);
    const std::int64_t bytes = frameCharge(frame->width, frame->height, frame->format);
    if (budget->m_held + bytes > budget->m_limit) {
        budget->m_exceeded = true;
        return AVERROR(ENOMEM);
    }
    if (const int status = avcodec_default_get_buffer2(decoder, frame, flags); status < 0) {
        return status;
    }
    auto* held = new (std::nothrow) HeldFrame{&budget->m_held, bytes, frame->buf[0]};
    AVBufferRef* counted =
        held == nullptr
            ? nullptr
            : av_buffer_create(frame->buf[0]->data, frame->buf[0]->size, release, held, 0);
    if (counted == nullptr) {
        delete held;
        av_frame_unref(frame);
        return AVERROR(ENOMEM);
    }
    frame->buf[0] = counted;
    budget->m_held += bytes;
    return 0;
}

void FrameBudget::release(void* opaque, std::uint8_t* /*data*/) {
    auto* held = static_cast<HeldFrame*>(opaque);
    *held->held -= held->bytes;
    av_buffer_unref(&held->lent);
    delete held;
}

EncoderPlan encoderPlan(long long copyPixels, std::int64_t available) {
    const double pixels = static_cast<double>(std::max(copyPixels, 1LL));
    const double perPixel = static_cast<double>(available) / pixels;
    EncoderPlan plan;
    for (int threads = std::min(kMostEncoderThreads, cores()); threads >= 1; --threads) {
        const double left = perPixel - kEncoderBase - kEncoderPerThread * (threads - 1);
        const int lookahead = std::clamp(static_cast<int>(std::floor(left / kEncoderPerLookahead)),
                                         0, kMostLookahead);
        if (lookahead >= kFewestThreadedLookahead || threads == 1) {
            plan.threads = threads;
            plan.lookahead = lookahead;
            break;
        }
    }
    plan.bytes =
        static_cast<std::int64_t>(pixels * (kEncoderBase + kEncoderPerLookahead * plan.lookahead +
                                            kEncoderPerThread * (plan.threads - 1)));
    return plan;
}

ClipMemoryPlan clipMemoryPlan(std::int64_t frameBytes, long long copyPixels, bool encoded) {
    const std::int64_t shaping = copyPixels * kShapingBytesPerPixel;
    ClipMemoryPlan plan;
    if (encoded) {
        plan.encoder =
            encoderPlan(copyPixels, kClipMemoryBudget - frameBytes * kFramesKept - shaping);
    }
    plan.decoderLimit = kClipMemoryBudget - plan.encoder.bytes - shaping;
    if (plan.decoderLimit < kFewestFrames * frameBytes) {
        throw ClipUnreadable{"each of its frames takes " + std::to_string(frameBytes / 1'000'000) +
                                 " MB to decode, more than a run may hold two of",
                             true};
    }
    return plan;
}

bool remuxFits(std::int64_t frameBytes, long long pixels) {
    return kClipMemoryBudget - pixels * kShapingBytesPerPixel >= kFewestFrames * frameBytes;
}

void setDecoderThreads(AVCodecContext* decoder, std::int64_t frameBytes, std::int64_t limit) {
    const std::int64_t spare = limit / std::max<std::int64_t>(frameBytes, 1) - kFramesKept;
    if (spare >= 2) {
        decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        decoder->thread_count = static_cast<int>(std::min<std::int64_t>(spare, cores() + 1));
    } else {
        decoder->thread_type = FF_THREAD_SLICE;
        decoder->thread_count = 0;
    }
}

std::pair<int, int> withinCopyPixels(int width, int height) {
    const double pixels = static_cast<double>(width) * height;
    if (pixels <= static_cast<double>(kMaxCopyPixels)) {
        return {width, height};
    }
    const double scale = std::sqrt(static_cast<double>(kMaxCopyPixels) / pixels);
    return {evenBelow(width * scale), evenBelow(height * scale)};
}

} // namespace vistrel
