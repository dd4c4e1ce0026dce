#pragma once

// Clips made at test time with the ffmpeg program (none is kept in the sources), and what
// ffprobe reads back from a copy.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vistrel::test {

// The clips of the tests, each a kind a phone or a camera writes.
enum class ClipKind {
    // 1920x1080 H.264 and AAC in MP4, its index last, with a recording place and a title.
    Camera1080,
    // 320x240 H.264 and AAC in MP4 stored sideways, with a 90 degree display rotation; the
    // stored top-left quarter is bright, the rest dark.
    PhonePortrait,
    // 320x240 VP9 and Opus in WebM.
    Vp9Webm,
    // 320x240 Motion-JPEG and PCM sound in QuickTime.
    MotionJpegMov,
    // 320x240 H.264 and AAC in MP4 with a recording place: plays as it is.
    SmallH264,
    // 240x240 H.264 and AAC in MP4 of pixels 4:3 wide, as camcorders store wide frames: seen
    // as 320x240.
    Anamorphic,
    // 1280x720 H.264 without sound, five seconds long.
    Long720,
    // The first half of a Camera1080 clip: its index is lost.
    Truncated,
    // A SmallH264 clip whose H.264 stream carries a camera's serial number (kClipSerial) as
    // SEI user data, besides the encoder's own: plays as it is.
    SeiSerial,
    // A SmallH264 clip with a subtitle track (mov_text).
    Subtitled,
    // 320x240 H.264 in QuickTime with a data track as action cameras write their position in
    // ("gpmd"), without sound.
    DataTrack,
    // 320x240 H.264 in QuickTime with a timecode track, without sound.
    Timecode,
    // 320x240 VP9 in Matroska with a file attached, without sound.
    Attachment,
};

// The seconds clips of every kind last but Long720.
inline constexpr double kClipSeconds = 2.0;
// The place the clips with one carry, as ISO 6709 text.
inline constexpr char kClipPlace[] = "+48.8584+002.2945/";

// The serial number SeiSerial clips carry in their stream.
inline constexpr char kClipSerial[] = "CAM-SERIAL-0042";

// Makes the clip at path with the ffmpeg program; fails the test when it cannot.
void makeClip(const std::filesystem::path& path, ClipKind kind);

// A file under a clip's name that names other files for FFmpeg to read: a playlist, a list
// of files, a stream address.
struct NamingFile {
    const char* name;
    std::string content;
};

// Such files, each naming the clip at secret (an MPEG-TS file), by its path relative to the
// folder they are in or by its absolute path.
std::vector<NamingFile> filesNaming(const std::string& relative,
                                    const std::filesystem::path& secret);

// Makes the MPEG-TS clip such files name.
void makeNamedClip(const std::filesystem::path& path);

// The codec_type of each of the clip's streams, in order: "video", "audio", "subtitle"...
std::vector<std::string> streamTypes(const std::filesystem::path& path);

// ffprobe's view of a clip: "format.<tag>" for its tags, and for each stream
// "<codec_type>.<field>" (codec_name, width, height, pix_fmt, rotation).
std::map<std::string, std::string> probeClip(const std::filesystem::path& path);

// The MP4 boxes at the top of the file, in file order ("ftyp", "moov", "mdat", ...).
std::vector<std::string> topLevelBoxes(const std::filesystem::path& path);

// The first frame of a clip or a picture, shrunk to 2x2 grey levels, upright as players show
// it: top-left, top-right, bottom-left, bottom-right.
std::vector<int> quarterLevels(const std::filesystem::path& path);

} // namespace vistrel::test
