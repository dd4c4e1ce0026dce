/*
 * Makes test media by running the ffmpeg program, and reads results back with ffprobe or by
 * parsing the file directly. makeClip assembles each kind's command from a lavfi test pattern, a
 * codec preset and extra options joined with concat. The ffmpeg helper prefixes the common flags
 * and fails the test on a non-zero exit. The inspection helpers have ffprobe or ffmpeg write to a
 * temporary file beside the clip, then read it and delete it before parsing.
 */
#include "test_clips.h"

#include "test_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace vistrel::test {

namespace {

// Default stream formatting, so 2.0 becomes "2" and 1.5 becomes "1.5" in filter arguments.
std::string seconds(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

void ffmpeg(std::vector<std::string> arguments) {
    // -nostdin keeps ffmpeg off the test's terminal, -v error limits its log to errors, and -y
    // overwrites an existing output. Every call here ends with the output path, which the failure
    // message names.
    arguments.insert(arguments.begin(), {"ffmpeg", "-nostdin", "-v", "error", "-y"});
    // ASSERT_EQ returns only from this function: the test is marked failed, but the caller carries
    // on.
    ASSERT_EQ(runProgram(arguments), 0)
        << "ffmpeg could not make " << arguments.back() << " (is the ffmpeg program installed?)";
}

std::vector<std::string> testPattern(const std::string& size, double length,
                                     bool withSound = true) {
    // With sound, the video is input 0 and the 440 Hz sine is input 1, which the -map options of
    // Subtitled rely on.
    std::vector<std::string> inputs = {
        "-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=25:duration=" + seconds(length)};
    if (withSound) {
        inputs.insert(inputs.end(),
                      {"-f", "lavfi", "-i", "sine=frequency=440:duration=" + seconds(length)});
    }
    return inputs;
}

std::vector<std::string> concat(std::vector<std::string> left,
                                const std::vector<std::string>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// H.264 at the fastest preset in yuv420p, with AAC sound.
const std::vector<std::string> kH264Aac = {"-c:v",     "libx264", "-preset", "ultrafast",
                                           "-pix_fmt", "yuv420p", "-c:a",    "aac"};

} // namespace

void makeClip(const fs::path& path, ClipKind kind) {
    const std::string out = path.string();
    // The location tag, which is added only for Camera1080 and SmallH264.
    const std::vector<std::string> place = {"-metadata", std::string("location=") + kClipPlace};
    switch (kind) {
    case ClipKind::Camera1080:
        ffmpeg(concat(concat(concat(testPattern("1920x1080", kClipSeconds), kH264Aac), place),
                      {"-metadata", "title=Harbour", out}));
        break;
    case ClipKind::PhonePortrait: {
        // The clip is encoded first to a temporary file so that a second pass can copy its streams
        // unchanged. The white box fills the stored top-left quarter, 160x120 of 320x240.
        const fs::path stored = path.string() + ".stored.mp4";
        ffmpeg({"-f", "lavfi", "-i",
                "color=c=black:size=320x240:rate=25:duration=" + seconds(kClipSeconds) +
                    ",drawbox=x=0:y=0:w=160:h=120:color=white:t=fill",
                "-f", "lavfi", "-i", "sine=duration=" + seconds(kClipSeconds), "-c:v", "libx264",
                "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", stored.string()});
        // -c copy keeps the stored frames sideways, and only a rotate=90 tag is set on the first
        // video stream.
        ffmpeg({"-i", stored.string(), "-c", "copy", "-metadata:s:v:0", "rotate=90", out});
        fs::remove(stored);
        break;
    }
    case ClipKind::Vp9Webm:
        ffmpeg(concat(testPattern("320x240", kClipSeconds),
                      {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-c:a",
                       "libopus", out}));
        break;
    case ClipKind::MotionJpegMov:
        ffmpeg(concat(testPattern("320x240", kClipSeconds),
                      {"-c:v", "mjpeg", "-c:a", "pcm_s16le", out}));
        break;
    case ClipKind::SmallH264:
        ffmpeg(
            concat(concat(concat(testPattern("320x240", kClipSeconds), kH264Aac), place), {out}));
        break;
    case ClipKind::Anamorphic:
        ffmpeg(concat(concat(testPattern("240x240", kClipSeconds), kH264Aac),
                      {"-vf", "setsar=4/3", out}));
        break;
    case ClipKind::Long720:
        // Five seconds and no sound, unlike the other kinds, which use kClipSeconds.
        ffmpeg(concat(testPattern("1280x720", 5.0, false),
                      {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", out}));
        break;
    case ClipKind::Truncated: {
        const fs::path whole = path.string() + ".whole.mp4";
        makeClip(whole, ClipKind::Camera1080);
        const std::string bytes = readFile(whole);
        // The file is cut at half its size in bytes, so a 1000-byte clip keeps bytes 0 to 499.
        writeFile(path, bytes.substr(0, bytes.size() / 2));
        fs::remove(whole);
        break;
    }
    case ClipKind::SeiSerial:
        ffmpeg(concat(concat(testPattern("320x240", kClipSeconds), kH264Aac),
                      {"-bsf:v",
                       std::string("h264_metadata=sei_user_data=dc45e9bd-e6d9-48b7-962c-"
                                   "d820d923eeef+") +
                           kClipSerial,
                       out}));
        break;
    case ClipKind::Subtitled: {
        const fs::path subtitles = path.string() + ".srt";
        writeFile(subtitles, "1\n00:00:00,000 --> 00:00:01,500\nAt the harbour\n");
        ffmpeg(concat(
            concat(testPattern("320x240", kClipSeconds), {"-i", subtitles.string()}),
            concat(kH264Aac, {"-map", "0", "-map", "1", "-map", "2", "-c:s", "mov_text", out})));
        fs::remove(subtitles);
        break;
    }
    case ClipKind::DataTrack: {
        const fs::path data = path.string() + ".bin";
        writeFile(data, std::string(4096, 'G'));
        // Without sound the data file is input 1. -f data reads it as an opaque stream, -c:d copy
        // stores it unchanged, and -tag:d labels it gpmd.
        ffmpeg(concat(testPattern("320x240", kClipSeconds, false),
                      {"-f", "data", "-i", data.string(), "-map", "0", "-map", "1", "-c:v",
                       "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:d", "copy",
                       "-tag:d", "gpmd", out}));
        fs::remove(data);
        break;
    }
    case ClipKind::Timecode:
        ffmpeg(concat(testPattern("320x240", kClipSeconds, false),
                      {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                       "-timecode", "01:00:00:00", out}));
        break;
    case ClipKind::Attachment: {
        const fs::path attached = path.string() + ".bin";
        writeFile(attached, std::string(4096, 'A'));
        ffmpeg(
            concat(testPattern("320x240", kClipSeconds, false),
                   {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-attach",
                    attached.string(), "-metadata:s:t", "mimetype=application/octet-stream", out}));
        fs::remove(attached);
        break;
    }
    }
}

std::vector<NamingFile> filesNaming(const std::string& relative, const fs::path& secret) {
    // Each file reaches secret by a different route. The three playlists name it as their one
    // segment by the relative path, the absolute path or a file: address. The others are a concat
    // list and an SDP session describing an RTP stream on the local host.
    const auto playlist = [](const std::string& segment) {
        return "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n" + segment + "\n#EXT-X-ENDLIST\n";
    };
    return {
        {"relative.mp4", playlist(relative)},
        {"absolute.m4v", playlist(secret.string())},
        {"address.mov", playlist("file:" + secret.string())},
        {"list.mkv", "ffconcat version 1.0\nfile '" + secret.string() + "'\n"},
        {"session.mts", "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=clip\nc=IN IP4 127.0.0.1\nt=0 0\n"
                        "m=video 5004 RTP/AVP 96\na=rtpmap:96 H264/90000\n"},
    };
}

void makeNamedClip(const fs::path& path) {
    // -f mpegts picks the container whatever path's extension is.
    ffmpeg(concat(concat(testPattern("320x240", kClipSeconds), kH264Aac),
                  {"-f", "mpegts", path.string()}));
}

std::vector<std::string> streamTypes(const fs::path& path) {
    const fs::path report = path.string() + ".streams.txt";
    // csv=p=0 prints one bare codec_type per line, one line per stream.
    EXPECT_EQ(runProgram({"ffprobe", "-v", "error", "-o", report.string(), "-show_entries",
                          "stream=codec_type", "-of", "csv=p=0", path.string()}),
              0);
    std::vector<std::string> types;
    std::istringstream lines(readFile(report));
    fs::remove(report);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            types.push_back(line);
        }
    }
    return types;
}

std::map<std::string, std::string> probeClip(const fs::path& path) {
    const fs::path report = path.string() + ".probe.txt";
    EXPECT_EQ(runProgram({"ffprobe", "-v", "error", "-o", report.string(), "-show_entries",
                          "stream=codec_type,codec_name,width,height,pix_fmt:stream_side_data="
                          "rotation:format_tags",
                          "-of", "flat", path.string()}),
              0);
    std::map<std::string, std::string> fields;
    std::istringstream lines(readFile(report));
    fs::remove(report);
    // Lines such as streams.stream.0.codec_type="video" and format.tags.title="Harbour".
    std::map<std::string, std::string> typeOfStream;
    std::vector<std::pair<std::string, std::string>> streamFields;
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        // Quoted values lose their surrounding quotes, so "video" becomes video. Unquoted values
        // such as 1920 stay as they are.
        if (value.size() >= 2 && value.front() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (key.starts_with("format.tags.")) {
            // The 12 is the length of "format.tags.", so format.tags.title becomes format.title.
            fields["format." + key.substr(12)] = value;
        } else if (key.starts_with("streams.stream.")) {
            // After the 15-character "streams.stream." prefix, the first part is the stream number
            // and the last part is the field. A nested key such as 0.a.b.rotation therefore gives
            // stream 0 and field rotation.
            const std::string rest = key.substr(15);
            const std::string number = rest.substr(0, rest.find('.'));
            const std::string field = rest.substr(rest.rfind('.') + 1);
            if (field == "codec_type") {
                typeOfStream[number] = value;
            } else {
                streamFields.emplace_back(number + "." + field, value);
            }
        }
    }
    // Fields are renamed only once every line is read, because a stream's codec_type may come
    // after its other fields. With stream 1 of type video, 1.width becomes video.width. Two
    // streams of one type share keys, and the later one overwrites the earlier.
    for (const auto& [key, value] : streamFields) {
        const std::string number = key.substr(0, key.find('.'));
        fields[typeOfStream[number] + key.substr(key.find('.'))] = value;
    }
    return fields;
}

std::vector<std::string> topLevelBoxes(const fs::path& path) {
    std::vector<std::string> boxes;
    std::ifstream in(path, std::ios::binary);
    std::uint64_t offset = 0;
    const std::uint64_t size = fs::file_size(path);
    // Each box starts with a big-endian 32-bit length and a four-character type. A length of 1
    // means a 64-bit length follows in bytes 8 to 15, and 0 means the box runs to the end of the
    // file.
    while (offset + 8 <= size) {
        in.seekg(static_cast<std::streamoff>(offset));
        unsigned char header[16] = {};
        in.read(reinterpret_cast<char*>(header), 16);
        std::uint64_t length =
            (std::uint64_t{header[0]} << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
        if (length == 1) {
            length = 0;
            for (int i = 8; i < 16; ++i) {
                length = (length << 8) | header[i];
            }
        } else if (length == 0) {
            length = size - offset;
        }
        // The type is recorded before the length check, so a box with a length below 8 is still
        // listed, and then the walk stops. Without the stop, offset would not advance.
        boxes.emplace_back(reinterpret_cast<const char*>(header) + 4, 4);
        if (length < 8) {
            break;
        }
        // For example, a 32-byte ftyp at offset 0 puts the next box at 32.
        offset += length;
    }
    return boxes;
}

std::vector<int> quarterLevels(const fs::path& path) {
    const fs::path raw = path.string() + ".grey";
    EXPECT_EQ(runProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", path.string(),
                          "-frames:v", "1", "-vf", "scale=2:2:flags=area", "-f", "rawvideo",
                          "-pix_fmt", "gray", raw.string()}),
              0);
    const std::string bytes = readFile(raw);
    fs::remove(raw);
    std::vector<int> levels;
    for (const char byte : bytes) {
        // The cast through unsigned char keeps bright levels at 128 to 255 rather than negative.
        levels.push_back(static_cast<unsigned char>(byte));
    }
    return levels;
}

} // namespace vistrel::test
