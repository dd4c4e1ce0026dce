/*
 * Makes a clip's web copy and its poster frame. makeClipCopy picks remux, which copies the H.264
 * and AAC packets as they are after SeiRemover strips the video's SEI, or transcode, which
 * decodes, shapes and encodes the video again with an H.264 encoder and passes the sound through
 * SoundEncoder. Both paths add their streams to a CopyWriter, call start to write the header, send
 * packets through write and end with finish, which writes the poster if none was chosen and then
 * the trailer. Decoded frames are offered as the poster and charged to a FrameBudget; going over
 * that budget throws ClipUnreadable marked too large.
 */
#include "clip_copy.h"

#include "clip_frames.h"
#include "clip_memory.h"
#include "clip_sound.h"
#include "common/run_error.h"
#include "sei_remover.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <limits>

namespace vistrel {

namespace {

// Only these of the container's fields reach the copy: places, device serials and any other
// user data stay behind.
constexpr const char* kKeptTags[] = {"title", "creation_time"};

// About a second in: the first frames of a phone clip are often black.
double posterSeconds(const ClipInfo& info) {
    // Clips of two seconds or more, and clips whose duration is unknown or zero, take their poster
    // at 1.0 s; shorter ones take it at their middle, so a 1.2 s clip gives 0.6 s.
    return info.duration >= 2.0 || info.duration <= 0 ? 1.0 : info.duration / 2.0;
}

// The MP4 file being written, and the clip's frames that become its poster.
class CopyWriter {
public:
    // Allocates the MP4 muxer, copies only the kept tags from the source container, and turns the
    // poster time into the video stream's time base, counted from its start time. Example: time
    // base 1/90000, start 0 and poster 1.0 s give m_posterPts 90000.
    CopyWriter(ClipSource& clip, std::string copyPath, std::string posterPath,
               const FramesDone& framesDone)
        : m_copyPath(std::move(copyPath)), m_posterPath(std::move(posterPath)),
          m_framesDone(framesDone) {
        AVFormatContext* output = nullptr;
        check(avformat_alloc_output_context2(&output, nullptr, "mp4", m_copyPath.c_str()));
        // Owned at once, so that OutputCloser frees the context if a later step throws.
        m_output.reset(output);
        for (const char* key : kKeptTags) {
            if (const AVDictionaryEntry* entry =
                    av_dict_get(clip.input->metadata, key, nullptr, 0)) {
                av_dict_set(&output->metadata, key, entry->value, 0);
            }
        }
        const AVStream* video = clip.video();
        m_posterPts = video->start_time == AV_NOPTS_VALUE ? 0 : video->start_time;
        m_posterPts +=
            static_cast<std::int64_t>(posterSeconds(clip.info) / av_q2d(video->time_base));
    }

    AVFormatContext* output() { return m_output.get(); }

    // Streams must be added before start writes the header; a failed allocation surfaces as
    // std::bad_alloc.
    AVStream* newStream() {
        AVStream* stream = avformat_new_stream(m_output.get(), nullptr);
        if (stream == nullptr) {
            throw std::bad_alloc();
        }
        return stream;
    }

    void start() {
        // The file is opened only after every stream is set up; OutputCloser closes pb when it is
        // set and the format writes a file.
        check(avio_open(&m_output->pb, m_copyPath.c_str(), AVIO_FLAG_WRITE));
        AVDictionary* options = nullptr;
        // The index first: a browser starts playing before the whole file is in.
        av_dict_set(&options, "movflags", "+faststart", 0);
        // The options are freed before the status is checked, so a failed header does not leak
        // them.
        const int status = avformat_write_header(m_output.get(), &options);
        av_dict_free(&options);
        check(status);
    }

    void write(AVPacket* packet) { check(av_interleaved_write_frame(m_output.get(), packet)); }

    void finish() {
        // If no frame reached the poster time, the last frame offered becomes the poster; if there
        // is none at all, no frame of the clip decoded.
        if (!m_posterWritten) {
            if (!m_lastFrame) {
                throw ClipUnreadable{"no frame of it could be decoded"};
            }
            writePoster(m_lastFrame.get(), m_posterPath);
            m_posterWritten = true;
        }
        check(av_write_trailer(m_output.get()));
    }

    // An upright frame of the copy's size: the poster when it is the first past its time.
    void offerPosterFrame(const AVFrame* upright) {
        // Once the poster is written, later frames are ignored.
        if (m_posterWritten) {
            return;
        }
        if (upright->pts != AV_NOPTS_VALUE && upright->pts >= m_posterPts) {
            writePoster(upright, m_posterPath);
            m_posterWritten = true;
            m_lastFrame.reset();
            return;
        }
        // Each earlier frame replaces the kept clone, so only the latest is held until the poster
        // is chosen.
        m_lastFrame.reset(av_frame_clone(upright));
    }
    bool posterWritten() const { return m_posterWritten; }

    // Counts frames from 1 and reports each new total; anything the callback throws passes out
    // through the encode.
    void frameDone() {
        if (m_framesDone) {
            m_framesDone(++m_frames);
        }
    }

    // Turns any negative FFmpeg status into a RunError that names the copy path and gives FFmpeg's
    // text for the code.
    void check(int status) const {
        if (status < 0) {
            const std::string reason = avErrorText(status);
            throw RunError("Cannot write the clip's web copy \"" + m_copyPath + "\": " + reason,
                           m_copyPath, reason);
        }
    }

private:
    std::string m_copyPath;
    std::string m_posterPath;
    // Held by reference: the caller's FramesDone must outlive the writer.
    const FramesDone& m_framesDone;
    OutputFile m_output;
    std::int64_t m_posterPts = 0;
    bool m_posterWritten = false;
    // The latest frame offered before the poster time, kept as finish's fallback poster.
    Frame m_lastFrame;
    std::int64_t m_frames = 0;
};

void checkBudget(const FrameBudget& budget) {
    if (budget.exceeded()) {
        throw ClipUnreadable{"its stream keeps more frames than a run may hold", true};
    }
}

// Sends a packet (null: the end) to the decoder and hands on every frame it gives; throws
// ClipUnreadable (too large) once the decoder's frames went over their budget.
template <typename OnFrame>
void decode(AVCodecContext* decoder, const FrameBudget& budget, const AVPacket* packet,
            OnFrame onFrame) {
    // A damaged packet is passed over, as players do; the frames around it still count.
    const int sent = avcodec_send_packet(decoder, packet);
    // Checked before a failed send is passed over as damage: a send that failed because the budget
    // refused a buffer must end the clip as too large, not be skipped.
    checkBudget(budget);
    // A failed flush (null packet) still goes on to receive, so frames the decoder already holds
    // are not lost.
    if (sent < 0 && packet != nullptr) {
        return;
    }
    Frame frame = newFrame();
    // Receives until the decoder wants more input or is drained; each frame is unreffed, so one
    // AVFrame is reused.
    while (avcodec_receive_frame(decoder, frame.get()) >= 0) {
        onFrame(frame.get());
        av_frame_unref(frame.get());
    }
    // Checked again, because buffers taken while frames were received may also have gone over.
    checkBudget(budget);
}

// The clip's video, freed of its SEI messages, and its sound, as they are; only they.
ClipCopyResult remux(ClipSource& clip, CopyWriter& writer, std::int64_t frameBytes) {
    // Planned without an encoder, so everything but the shaping frames goes to the decoder, which
    // runs only to find the poster.
    const ClipMemoryPlan plan = clipMemoryPlan(
        frameBytes, static_cast<long long>(clip.storedWidth) * clip.storedHeight, false);
    AVFormatContext* input = clip.input.get();
    SeiRemover sei(clip.video());
    // Maps each input stream to its output stream; -1 marks the streams that are dropped, which is
    // every one but the chosen video and sound.
    std::vector<int> outputIndex(input->nb_streams, -1);
    for (const int index : {clip.videoIndex, clip.audioIndex}) {
        if (index < 0) {
            continue;
        }
        const bool video = index == clip.videoIndex;
        AVStream* stream = writer.newStream();
        // The video's parameters come from the SEI filter's output rather than the input stream;
        // codec_tag 0 lets the MP4 muxer choose its own tag.
        writer.check(avcodec_parameters_copy(
            stream->codecpar, video ? sei.parameters() : input->streams[index]->codecpar));
        stream->codecpar->codec_tag = 0;
        stream->time_base = video ? sei.timeBase() : input->streams[index]->time_base;
        outputIndex[static_cast<std::size_t>(index)] = stream->index;
    }
    writer.start();
    FrameBudget budget(plan.decoderLimit);
    CodecContext decoder = openDecoder(clip.video(), clip.maxPixels, &budget);
    // Rotation 0 at the stored size: remux runs only for upright clips whose stored size is the
    // copy's size, so the poster only needs conversion to yuv420p.
    FrameShaper shaper(0, clip.storedWidth, clip.storedHeight);
    const auto toPoster = [&](const AVFrame* frame) {
        writer.offerPosterFrame(shaper.shape(frame).get());
    };
    // Rescales times from the source time base to the output stream's, which writing the header
    // may have changed, and clears pos, which is a byte offset into the input.
    const auto write = [&](AVPacket* packet, AVRational timeBase, int target) {
        av_packet_rescale_ts(packet, timeBase, writer.output()->streams[target]->time_base);
        packet->stream_index = target;
        packet->pos = -1;
        writer.write(packet);
    };
    const int videoTarget = outputIndex[static_cast<std::size_t>(clip.videoIndex)];
    const auto writeVideo = [&](AVPacket* packet) { write(packet, sei.timeBase(), videoTarget); };
    Packet packet = newPacket();
    while (av_read_frame(input, packet.get()) >= 0) {
        const int index = packet->stream_index;
        const int target = outputIndex[static_cast<std::size_t>(index)];
        // Video is decoded only until the poster is written, after which its packets are only
        // filtered and copied; frameDone therefore counts one per video packet.
        if (index == clip.videoIndex) {
            if (!writer.posterWritten()) {
                decode(decoder.get(), budget, packet.get(), toPoster);
            }
            writer.frameDone();
            sei.filter(packet.get(), writeVideo);
        } else if (target >= 0) {
            write(packet.get(), input->streams[index]->time_base, target);
        }
        av_packet_unref(packet.get());
    }
    // Flushes the SEI filter, so packets it still holds are written.
    sei.filter(nullptr, writeVideo);
    if (!writer.posterWritten()) {
        // The decoder's remaining frames may still reach the poster time or become the fallback
        // poster.
        decode(decoder.get(), budget, nullptr, toPoster);
    }
    writer.finish();
    return {clip.storedWidth, clip.storedHeight, true};
}

CodecContext openVideoEncoder(const ClipSource& clip, const AVCodecContext* decoder, int width,
                              int height, bool globalHeader, const EncoderPlan& plan) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) {
        codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    }
    CodecContext encoder(codec == nullptr ? nullptr : avcodec_alloc_context3(codec));
    if (!encoder) {
        throw RunError("No H.264 encoder is installed", "", "no H.264 encoder");
    }
    encoder->width = width;
    encoder->height = height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // The source stream's time base, so the shifted pts transcode gives each frame needs no
    // rescaling before it is sent.
    encoder->time_base = clip.video()->time_base;
    encoder->framerate = av_guess_frame_rate(clip.input.get(), clip.video(), nullptr);
    // Colour tags are carried over from the decoder.
    encoder->color_primaries = decoder->color_primaries;
    encoder->color_trc = decoder->color_trc;
    encoder->colorspace = decoder->colorspace;
    encoder->thread_count = plan.threads;
    // Set when the muxer wants codec headers in extradata rather than in the stream.
    if (globalHeader) {
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // Quality-led like a still's JPEG quality; "fast" keeps an encode near real time on a
    // laptop with little loss of size against slower presets.
    av_opt_set(encoder->priv_data, "preset", "fast", 0);
    av_opt_set(encoder->priv_data, "crf", "23", 0);
    // Within its share of the memory: the frames it looks ahead are the most of it, and the
    // look-ahead threads' frames are left out.
    av_opt_set_int(encoder->priv_data, "rc-lookahead", plan.lookahead, 0);
    av_opt_set(encoder->priv_data, "x264-params", "sync-lookahead=0", 0);
    // The clip's own user data and captions stay behind: only the pictures are encoded.
    av_opt_set_int(encoder->priv_data, "udu_sei", 0, 0);
    av_opt_set_int(encoder->priv_data, "a53cc", 0, 0);
    // A failed open is a RunError, not ClipUnreadable.
    if (const int status = avcodec_open2(encoder.get(), codec, nullptr); status < 0) {
        throw RunError("The H.264 encoder cannot start: " + avErrorText(status), "",
                       avErrorText(status));
    }
    return encoder;
}

// Writes every packet the encoder has ready, rescaled from the encoder's time base to the
// stream's, and stops when the encoder needs more frames or is drained.
void drainEncoder(AVCodecContext* encoder, AVStream* stream, CopyWriter& writer) {
    Packet packet = newPacket();
    while (avcodec_receive_packet(encoder, packet.get()) >= 0) {
        av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        writer.write(packet.get());
    }
}

ClipCopyResult transcode(ClipSource& clip, CopyWriter& writer, int longEdge,
                         std::int64_t frameBytes) {
    // Example: 3840×2160 with long edge 1920 fits to 1920×1080, which withinCopyPixels shrinks
    // further only if its pixel count passes kMaxCopyPixels.
    const auto [fittedWidth, fittedHeight] = copySize(clip.info.width, clip.info.height, longEdge);
    const auto [width, height] = withinCopyPixels(fittedWidth, fittedHeight);
    const ClipMemoryPlan plan =
        clipMemoryPlan(frameBytes, static_cast<long long>(width) * height, true);
    const bool globalHeader = writer.output()->oformat->flags & AVFMT_GLOBALHEADER;
    FrameBudget budget(plan.decoderLimit);
    CodecContext videoDecoder = openDecoder(clip.video(), clip.maxPixels, &budget);
    CodecContext videoEncoder =
        openVideoEncoder(clip, videoDecoder.get(), width, height, globalHeader, plan.encoder);
    AVStream* videoStream = writer.newStream();
    writer.check(avcodec_parameters_from_context(videoStream->codecpar, videoEncoder.get()));
    videoStream->time_base = videoEncoder->time_base;

    std::unique_ptr<SoundEncoder> sound;
    if (clip.audio() != nullptr) {
        try {
            sound = std::make_unique<SoundEncoder>(clip.audio(), globalHeader);
        } catch (const ClipUnreadable&) {
            // Sound that cannot be decoded leaves a silent copy rather than no clip.
        }
    }
    AVStream* audioStream = nullptr;
    if (sound) {
        audioStream = writer.newStream();
        writer.check(avcodec_parameters_from_context(audioStream->codecpar, sound->encoder()));
        audioStream->time_base = sound->encoder()->time_base;
    }
    writer.start();

    // Turns by the clip's rotation into the upright copy size, so the encoder only ever receives
    // upright frames.
    FrameShaper shaper(clip.info.rotation, width, height);
    const std::int64_t start =
        clip.video()->start_time == AV_NOPTS_VALUE ? 0 : clip.video()->start_time;
    // The lowest int64 value marks that no frame has been sent yet.
    std::int64_t lastPts = std::numeric_limits<std::int64_t>::min();
    const auto onVideoFrame = [&](const AVFrame* decoded) {
        Frame upright = shaper.shape(decoded);
        writer.offerPosterFrame(upright.get());
        // The encoder needs rising times; a frame without one follows the one before.
        std::int64_t pts = upright->pts == AV_NOPTS_VALUE ? lastPts + 1 : upright->pts - start;
        // Example: with start 1000, frames with pts 1000, 1000 and none become 0, 1 (raised above
        // 0) and 2.
        if (lastPts != std::numeric_limits<std::int64_t>::min() && pts <= lastPts) {
            pts = lastPts + 1;
        }
        lastPts = pts;
        upright->pts = pts;
        // Clears the decoder's picture type, so the encoder chooses its own frame types rather
        // than following the source's.
        upright->pict_type = AV_PICTURE_TYPE_NONE;
        writer.check(avcodec_send_frame(videoEncoder.get(), upright.get()));
        drainEncoder(videoEncoder.get(), videoStream, writer);
        writer.frameDone();
    };
    // Packets from SoundEncoder only get the sound stream's index here before they are written.
    const auto onSound = [&](AVPacket* packet) {
        packet->stream_index = audioStream->index;
        writer.write(packet);
    };

    Packet packet = newPacket();
    while (av_read_frame(clip.input.get(), packet.get()) >= 0) {
        if (packet->stream_index == clip.videoIndex) {
            decode(videoDecoder.get(), budget, packet.get(), onVideoFrame);
        } else if (sound && packet->stream_index == clip.audioIndex) {
            sound->add(packet.get(), audioStream, onSound);
        }
        av_packet_unref(packet.get());
    }
    decode(videoDecoder.get(), budget, nullptr, onVideoFrame);
    // No frame ever reached onVideoFrame, so the clip has no decodable video.
    if (lastPts == std::numeric_limits<std::int64_t>::min()) {
        throw ClipUnreadable{"no frame of it could be decoded"};
    }
    // The encoder is flushed and drained before the sound is finished and the trailer is written.
    writer.check(avcodec_send_frame(videoEncoder.get(), nullptr));
    drainEncoder(videoEncoder.get(), videoStream, writer);
    if (sound) {
        sound->finish(audioStream, onSound);
    }
    writer.finish();
    return {width, height, false};
}

} // namespace

// The container is matched by substring, so a name that lists several formats including mp4
// passes. A stored width equal to the shown width stands for square pixels, and even sides are
// needed for 4:2:0.
bool playsAsItIs(const ClipSource& clip, int longEdge) {
    const AVCodecParameters* video = clip.video()->codecpar;
    const std::string container = clip.info.container;
    return container.find("mp4") != std::string::npos && video->codec_id == AV_CODEC_ID_H264 &&
           video->format == AV_PIX_FMT_YUV420P &&
           (clip.audio() == nullptr || clip.audio()->codecpar->codec_id == AV_CODEC_ID_AAC) &&
           clip.info.rotation == 0 && clip.info.width == clip.storedWidth &&
           std::max(clip.info.width, clip.info.height) <= longEdge && clip.storedWidth % 2 == 0 &&
           clip.storedHeight % 2 == 0;
}

ClipCopyResult makeClipCopy(ClipSource& clip, const std::string& copyPath,
                            const std::string& posterPath, int longEdge,
                            const FramesDone& framesDone) {
    const AVCodecParameters* video = clip.video()->codecpar;
    // Charged at the stored size and format; both memory plans and remuxFits use it.
    const std::int64_t frameBytes = frameCharge(video->width, video->height, video->format);
    CopyWriter writer(clip, copyPath, posterPath, framesDone);
    // Without the filter that takes out its SEI, a stream is encoded again, which leaves it;
    // one whose posters of its own size would not fit is encoded into a smaller copy.
    const long long pixels = static_cast<long long>(clip.storedWidth) * clip.storedHeight;
    return playsAsItIs(clip, longEdge) && SeiRemover::available() && remuxFits(frameBytes, pixels)
               ? remux(clip, writer, frameBytes)
               : transcode(clip, writer, longEdge, frameBytes);
}

} // namespace vistrel
