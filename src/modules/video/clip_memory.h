#pragma once

// What making a clip's copy may take in memory, and how the decoder and the encoder are held
// to it: a run stays below 400 MB whatever the clip, its frames' size, its kind or the
// number of frames its stream keeps.

#include "av_handles.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace vistrel {

// Decoding and encoding one clip together; with the program's own, a run stays below 400 MB.
inline constexpr std::int64_t kClipMemoryBudget = 320'000'000;

// While FFmpeg learns a clip's streams it decodes frames only up to this size, out of the
// budget's sight: its decoder may keep 36 frames of up to 6.75 bytes a pixel with their
// tables, 224 MB. Larger frames are told by the headers alone.
inline constexpr long long kProbeDecodePixels = 1280 * 720;

// The most pixels a transcoded copy has: the encode of a larger one would leave the decoder
// too little. A copy the display size would make larger is made smaller.
inline constexpr long long kMaxCopyPixels = 1920 * 1080;

// What a decoded frame of this size and format takes, with the tables decoders keep beside
// each frame they hold; a format not yet known counts as 8-bit 4:2:0.
std::int64_t frameCharge(int width, int height, int format);

// The frames a video decoder holds at once, counted as they are made and given back. A
// decoder that would go over the limit gets no more frames, and exceeded() says so.
class FrameBudget {
public:
    explicit FrameBudget(std::int64_t limit) : m_limit(limit) {}
    FrameBudget(const FrameBudget&) = delete;
    FrameBudget& operator=(const FrameBudget&) = delete;

    std::int64_t limit() const { return m_limit; }
    bool exceeded() const { return m_exceeded; }

    // Makes the decoder's frames count against this budget, which must outlive it; false
    // when the decoder keeps frames of its own making, as libraries such as dav1d do.
    bool watch(AVCodecContext* decoder);

private:
    static int getBuffer(AVCodecContext* decoder, AVFrame* frame, int flags);
    static void release(void* opaque, std::uint8_t* data);

    std::int64_t m_limit;
    std::atomic<std::int64_t> m_held{0};
    std::atomic<bool> m_exceeded{false};
};

// How the H.264 encoder of a copy is run: its threads, the frames it looks ahead, and the
// memory that takes.
struct EncoderPlan {
    int threads = 1;
    int lookahead = 0;
    std::int64_t bytes = 0;
};

// The most threads and look-ahead (up to x264's usual 30 frames) that fit in available bytes
// for a copy of copyPixels pixels; at least one thread looking nowhere ahead.
EncoderPlan encoderPlan(long long copyPixels, std::int64_t available);

// How one clip's copy shares the budget: the encoder's plan (none for a remux) and the
// limit of the decoder's frames.
struct ClipMemoryPlan {
    EncoderPlan encoder;
    std::int64_t decoderLimit = 0;
};

// The plan for decoding frames of frameBytes each (see frameCharge) into a copy of
// copyPixels, encoded or not. Throws ClipUnreadable (too large) when the decoder could not
// hold two frames, the fewest a clip of moving pictures needs.
ClipMemoryPlan clipMemoryPlan(std::int64_t frameBytes, long long copyPixels, bool encoded);

// Whether a clip of frames of frameBytes each and of pixels pixels can be copied without
// encoding it: its poster frames are of its own size.
bool remuxFits(std::int64_t frameBytes, long long pixels);

// Decoder threads within the limit: frame threads, each holding a frame more, while a
// typical stream's frames and theirs fit; else threads that share each frame.
void setDecoderThreads(AVCodecContext* decoder, std::int64_t frameBytes, std::int64_t limit);

// The copy's size fitted within kMaxCopyPixels, each side still even.
std::pair<int, int> withinCopyPixels(int width, int height);

} // namespace vistrel
