#include "clip_source.h"

#include "collect/picture_metadata.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <vector>

namespace vistrel {

namespace {

// The demuxers of the kinds a run collects (MP4, QuickTime and 3GP, Matroska and WebM, AVI,
// MPEG-TS). Any other is refused, among them the playlists and lists that name other files.
constexpr char kClipDemuxers[] = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,mpegts";

// The clip's own file, by path alone: a name such as "http:x" is never taken for an address.
std::string fileUrl(const std::string& path) {
    return "file:" + path;
}

// The demuxer FFmpeg would pick for the file's content; throws ClipUnreadable when it is not
// one of the clips' demuxers, naming what the file holds.
const AVInputFormat* clipDemuxer(const std::string& url) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVIOContext* io = nullptr;
    int status = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, nullptr, &options);
    av_dict_free(&options);
    if (status < 0) {
        throw ClipUnreadable{avErrorText(status)};
    }
    const AVInputFormat* format = nullptr;
    status = av_probe_input_buffer2(io, &format, url.c_str(), nullptr, 0, 0);
    avio_closep(&io);
    if (status < 0) {
        throw ClipUnreadable{avErrorText(status)};
    }
    if (av_match_list(format->name, kClipDemuxers, ',') <= 0) {
        throw ClipUnreadable{std::string("it holds ") +
                             (format->long_name != nullptr ? format->long_name : format->name) +
                             ", not a video clip"};
    }
    return format;
}

// Lets a demuxer open the clip's own file and nothing more: a file that names others (an
// external track, a segment) never has them read.
int openOwnFileOnly(AVFormatContext* context, AVIOContext** io, const char* url, int flags,
                    AVDictionary** options) {
    auto* opening = static_cast<ClipOpening*>(context->opaque);
    if (opening->opened) {
        return AVERROR(EPERM);
    }
    opening->opened = true;
    return opening->defaultOpen(context, io, url, flags, options);
}

// Refuses a clip whose video streams claim frames of more than limit pixels; a stream whose
// header does not say yet is let by.
void checkFrameSizes(const AVFormatContext* input, long long limit) {
    if (limit <= 0) {
        return;
    }
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* parameters = input->streams[i]->codecpar;
        const long long pixels = static_cast<long long>(parameters->width) * parameters->height;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && pixels > limit) {
            throw ClipUnreadable{"its frames are " + std::to_string(parameters->width) + " x " +
                                     std::to_string(parameters->height) +
                                     " pixels, more than the " + std::to_string(limit) + " allowed",
                                 true};
        }
    }
}

// Decoders that learn the streams decode no frame larger than the run's limit and than
// kProbeDecodePixels.
void limitProbeDecoder(AVDictionary** options, long long maxPixels) {
    const long long limit =
        maxPixels > 0 ? std::min(maxPixels, kProbeDecodePixels) : kProbeDecodePixels;
    av_dict_set_int(options, "max_pixels", limit, 0);
}

// Clockwise degrees that turn the stored frames upright, from the stream's display matrix.
int uprightRotation(const AVStream* stream) {
    const std::uint8_t* matrix =
        av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (matrix == nullptr) {
        return 0;
    }
    const double angle = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
    if (std::isnan(angle)) {
        return 0;
    }
    // The matrix turns counter-clockwise; only quarter turns are applied.
    const long quarters = std::lround(-angle / 90.0);
    return static_cast<int>(((quarters % 4) + 4) % 4) * 90;
}

const char* tagOf(const AVFormatContext* input, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(input->metadata, key, nullptr, 0);
    return entry == nullptr ? nullptr : entry->value;
}

// Phones write the local time with its offset; the container's own field is in UTC.
std::optional<std::int64_t> recordingTime(const AVFormatContext* input) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const auto scan = [&](const char* text) {
        return text != nullptr &&
               std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour, &minute,
                           &second) == 6 &&
               year > 1970;
    };
    if (scan(tagOf(input, "com.apple.quicktime.creationdate"))) {
        return wallClockSeconds(year, month, day, hour, minute, second);
    }
    if (!scan(tagOf(input, "creation_time"))) {
        return std::nullopt;
    }
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    const std::time_t moment = ::timegm(&utc);
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr) {
        return std::nullopt;
    }
    return wallClockSeconds(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec);
}

bool isPrivateKey(std::string key) {
    for (char& letter : key) {
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    for (const char* part : {"location", "gps", "xyz", "serial"}) {
        if (key.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A track beyond sound and moving pictures; a timecode track holds only a time.
bool hasOtherTracks(const AVFormatContext* input) {
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        const bool timecode = parameters->codec_type == AVMEDIA_TYPE_DATA &&
                              parameters->codec_tag == MKTAG('t', 'm', 'c', 'd');
        const bool moving = parameters->codec_type == AVMEDIA_TYPE_VIDEO &&
                            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
        if (!timecode && !moving && parameters->codec_type != AVMEDIA_TYPE_AUDIO) {
            return true;
        }
    }
    return false;
}

bool carriesPlace(const AVFormatContext* input) {
    const auto inDictionary = [](const AVDictionary* tags) {
        const AVDictionaryEntry* entry = nullptr;
        while ((entry = av_dict_get(tags, "", entry, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
            if (isPrivateKey(entry->key)) {
                return true;
            }
        }
        return false;
    };
    if (inDictionary(input->metadata)) {
        return true;
    }
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (inDictionary(input->streams[i]->metadata)) {
            return true;
        }
    }
    return false;
}

std::int64_t frameCount(const AVStream* stream, double duration) {
    if (stream->nb_frames > 0) {
        return stream->nb_frames;
    }
    const AVRational rate =
        stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    const double perSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    return std::max<std::int64_t>(1, std::llround(duration * perSecond));
}

} // namespace

CodecContext openDecoder(const AVStream* stream, long long maxPixels, FrameBudget* budget) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) {
        throw ClipUnreadable{std::string("no decoder for its ") +
                             avcodec_get_name(stream->codecpar->codec_id) + " stream"};
    }
    CodecContext decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) {
        throw ClipUnreadable{"its stream's parameters cannot be read"};
    }
    decoder->pkt_timebase = stream->time_base;
    decoder->thread_count = 0;
    decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (maxPixels > 0) {
        decoder->max_pixels = std::min<long long>(maxPixels, std::numeric_limits<int>::max());
    }
    if (budget != nullptr) {
        const AVCodecParameters* parameters = stream->codecpar;
        const std::int64_t frameBytes =
            frameCharge(parameters->width, parameters->height, parameters->format);
        if (budget->watch(decoder.get())) {
            setDecoderThreads(decoder.get(), frameBytes, budget->limit());
        } else {
            // Frames out of the budget's sight: one thread, and room for the most frames
            // such a decoder (AV1's dav1d) keeps.
            constexpr std::int64_t kUnwatchedFrames = 10;
            if (frameBytes * kUnwatchedFrames > budget->limit()) {
                throw ClipUnreadable{"its frames take more memory to decode than a run may", true};
            }
            decoder->thread_count = 1;
        }
    }
    if (const int status = avcodec_open2(decoder.get(), codec, nullptr); status < 0) {
        throw ClipUnreadable{"its decoder cannot start: " + avErrorText(status)};
    }
    return decoder;
}

ClipSource openClip(const std::string& path, long long maxPixels) {
    ClipSource clip;
    clip.maxPixels = maxPixels;
    const std::string url = fileUrl(path);
    const AVInputFormat* demuxer = clipDemuxer(url);
    AVFormatContext* opened = avformat_alloc_context();
    if (opened == nullptr) {
        throw std::bad_alloc();
    }
    // The demuxer and the protocol are held to the clips' own even if the file changed
    // since it was looked at.
    av_opt_set(opened, "format_whitelist", kClipDemuxers, 0);
    av_opt_set(opened, "protocol_whitelist", "file", 0);
    clip.opening = std::make_unique<ClipOpening>();
    clip.opening->defaultOpen = opened->io_open;
    opened->opaque = clip.opening.get();
    opened->io_open = openOwnFileOnly;
    if (const int status = avformat_open_input(&opened, url.c_str(), demuxer, nullptr);
        status < 0) {
        throw ClipUnreadable{avErrorText(status)};
    }
    clip.input.reset(opened);
    // Before FFmpeg decodes any frame to learn more of the streams.
    checkFrameSizes(opened, maxPixels);
    std::vector<AVDictionary*> streamOptions(opened->nb_streams, nullptr);
    for (AVDictionary*& options : streamOptions) {
        limitProbeDecoder(&options, maxPixels);
    }
    const int found = avformat_find_stream_info(opened, streamOptions.data());
    for (AVDictionary*& options : streamOptions) {
        av_dict_free(&options);
    }
    if (found < 0) {
        throw ClipUnreadable{avErrorText(found)};
    }
    // A stream whose header left its size out (MPEG-TS has none) has it now.
    checkFrameSizes(opened, maxPixels);
    clip.videoIndex = av_find_best_stream(opened, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (clip.videoIndex < 0 ||
        (opened->streams[clip.videoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        throw ClipUnreadable{"it holds no video"};
    }
    const AVStream* video = clip.video();
    const AVCodecParameters* parameters = video->codecpar;
    if (avcodec_find_decoder(parameters->codec_id) == nullptr) {
        throw ClipUnreadable{std::string("its video is of a kind that cannot be decoded (") +
                             avcodec_get_name(parameters->codec_id) + ")"};
    }
    if (parameters->width <= 0 || parameters->height <= 0) {
        throw ClipUnreadable{"its video has no size"};
    }
    const int audio =
        av_find_best_stream(opened, AVMEDIA_TYPE_AUDIO, -1, clip.videoIndex, nullptr, 0);
    if (audio >= 0 && avcodec_find_decoder(opened->streams[audio]->codecpar->codec_id)) {
        clip.audioIndex = audio;
    }

    ClipInfo& info = clip.info;
    clip.storedWidth = parameters->width;
    clip.storedHeight = parameters->height;
    // Camcorders store wide frames in narrow pixels: the viewer sees them widened.
    const AVRational aspect = av_guess_sample_aspect_ratio(opened, clip.video(), nullptr);
    int shownWidth = clip.storedWidth;
    if (aspect.num > 0 && aspect.den > 0 && aspect.num != aspect.den) {
        shownWidth = std::max(1, static_cast<int>(std::lround(clip.storedWidth * av_q2d(aspect))));
    }
    info.rotation = uprightRotation(video);
    const bool quarterTurn = info.rotation == 90 || info.rotation == 270;
    info.width = quarterTurn ? clip.storedHeight : shownWidth;
    info.height = quarterTurn ? shownWidth : clip.storedHeight;
    if (opened->duration > 0) {
        info.duration = static_cast<double>(opened->duration) / AV_TIME_BASE;
    } else if (video->duration > 0) {
        info.duration = static_cast<double>(video->duration) * av_q2d(video->time_base);
    }
    info.videoCodec = avcodec_get_name(parameters->codec_id);
    if (clip.audioIndex >= 0) {
        info.audioCodec = avcodec_get_name(clip.audio()->codecpar->codec_id);
    }
    info.container = opened->iformat->name;
    info.recordedAt = recordingTime(opened);
    info.frames = frameCount(video, info.duration);
    info.carriesPlace = carriesPlace(opened);
    info.otherTracks = hasOtherTracks(opened);
    return clip;
}

} // namespace vistrel
