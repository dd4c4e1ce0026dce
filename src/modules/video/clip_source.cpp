#include "clip_source.h"

#include "picture_metadata.h"

extern "C" {
#include <libavutil/display.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace vistrel {

namespace {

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

CodecContext openDecoder(const AVStream* stream) {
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
    if (const int status = avcodec_open2(decoder.get(), codec, nullptr); status < 0) {
        throw ClipUnreadable{"its decoder cannot start: " + avErrorText(status)};
    }
    return decoder;
}

ClipSource openClip(const std::string& path) {
    ClipSource clip;
    AVFormatContext* opened = nullptr;
    if (const int status = avformat_open_input(&opened, path.c_str(), nullptr, nullptr);
        status < 0) {
        throw ClipUnreadable{avErrorText(status)};
    }
    clip.input.reset(opened);
    if (const int status = avformat_find_stream_info(opened, nullptr); status < 0) {
        throw ClipUnreadable{avErrorText(status)};
    }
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
    return clip;
}

} // namespace vistrel
