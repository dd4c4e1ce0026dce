/*
 * Prepares frames for the web copy and its poster. copySize fits the upright size in the long
 * edge. FrameShaper scales each decoded frame through one swscale context kept across calls and
 * then turns its planes by the clip's rotation. writePoster encodes one upright yuv420p frame as a
 * full-range JPEG file.
 */
#include "clip_frames.h"

#include "common/run_error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vistrel {

namespace {

int evenAtLeastTwo(double size) {
    return std::max(2, static_cast<int>(std::lround(size / 2.0)) * 2);
}

// One plane turned clockwise by rotation degrees; width and height are the source's.
void turnPlane(const std::uint8_t* source, int sourceStride, int width, int height,
               std::uint8_t* target, int targetStride, int rotation) {
    // A 90° turn sends (x, y) to (h−1−y, x), 180° sends it to (w−1−x, h−1−y), and any other value
    // is handled as 270°, to (y, w−1−x); for a quarter turn the target must be height wide and
    // width tall.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = source + static_cast<std::ptrdiff_t>(y) * sourceStride;
        for (int x = 0; x < width; ++x) {
            int targetX = x;
            int targetY = y;
            if (rotation == 90) {
                targetX = height - 1 - y;
                targetY = x;
            } else if (rotation == 180) {
                targetX = width - 1 - x;
                targetY = height - 1 - y;
            } else {
                targetX = y;
                targetY = width - 1 - x;
            }
            target[static_cast<std::ptrdiff_t>(targetY) * targetStride + targetX] = row[x];
        }
    }
}

} // namespace

std::pair<int, int> copySize(int width, int height, int longEdge) {
    const int longest = std::max(width, height);
    // Never enlarges: 1000×500 with long edge 1920 keeps scale 1 and is only rounded to even
    // sides.
    const double scale = longest > longEdge ? static_cast<double>(longEdge) / longest : 1.0;
    return {evenAtLeastTwo(width * scale), evenAtLeastTwo(height * scale)};
}

FrameShaper::FrameShaper(int rotation, int copyWidth, int copyHeight)
    : m_rotation(rotation), m_width(copyWidth), m_height(copyHeight) {}

Frame FrameShaper::newPicture(int width, int height) const {
    Frame picture = newFrame();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = width;
    picture->height = height;
    if (av_frame_get_buffer(picture.get(), 0) < 0) {
        throw std::bad_alloc();
    }
    return picture;
}

Frame FrameShaper::shape(const AVFrame* decoded) {
    const bool quarterTurn = m_rotation == 90 || m_rotation == 270;
    // Example: a 90° clip with a 1080×1920 copy is scaled to 1920×1080 and then turned to
    // 1080×1920.
    const int storedWidth = quarterTurn ? m_height : m_width;
    const int storedHeight = quarterTurn ? m_width : m_height;
    // The owner hands the context to sws_getCachedContext, which reuses or frees it, then takes
    // back what is returned.
    m_scaler =
        sws_getCachedContext(m_scalerOwner.release(), decoded->width, decoded->height,
                             static_cast<AVPixelFormat>(decoded->format), storedWidth, storedHeight,
                             AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    m_scalerOwner.reset(m_scaler);
    if (m_scaler == nullptr) {
        throw ClipUnreadable{"its frames cannot be converted"};
    }
    Frame scaled = newPicture(storedWidth, storedHeight);
    sws_scale(m_scaler, decoded->data, decoded->linesize, 0, decoded->height, scaled->data,
              scaled->linesize);
    // best_effort_timestamp, so frames whose pts is unset still get a time when FFmpeg can
    // estimate one.
    scaled->pts = decoded->best_effort_timestamp;
    if (m_rotation == 0) {
        return scaled;
    }
    Frame turned = newPicture(m_width, m_height);
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma planes are half the size on each side; because the sides are even, the halves are
        // whole.
        const int shift = plane == 0 ? 0 : 1;
        turnPlane(scaled->data[plane], scaled->linesize[plane], storedWidth >> shift,
                  storedHeight >> shift, turned->data[plane], turned->linesize[plane], m_rotation);
    }
    turned->pts = scaled->pts;
    return turned;
}

void writePoster(const AVFrame* upright, const std::string& path) {
    const auto failed = [&](const std::string& reason) {
        return RunError("Cannot write the poster frame \"" + path + "\": " + reason, path, reason);
    };
    // JPEG's own range is full; video's is limited.
    Frame full = newFrame();
    full->format = AV_PIX_FMT_YUVJ420P;
    full->width = upright->width;
    full->height = upright->height;
    if (av_frame_get_buffer(full.get(), 0) < 0) {
        throw std::bad_alloc();
    }
    // Converts to full range at the same size.
    Scaler converter(sws_getContext(upright->width, upright->height, AV_PIX_FMT_YUV420P,
                                    full->width, full->height, AV_PIX_FMT_YUVJ420P, SWS_BICUBIC,
                                    nullptr, nullptr, nullptr));
    if (!converter) {
        throw failed("the frame cannot be converted");
    }
    sws_scale(converter.get(), upright->data, upright->linesize, 0, upright->height, full->data,
              full->linesize);

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    CodecContext encoder(codec == nullptr ? nullptr : avcodec_alloc_context3(codec));
    if (!encoder) {
        throw failed("no JPEG encoder");
    }
    encoder->width = full->width;
    encoder->height = full->height;
    encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    encoder->time_base = {1, 25};
    // A fixed quantiser near JPEG quality 90: the poster is shrunk into thumbnails later.
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    // Quantiser 2, set on both the encoder and the frame.
    encoder->global_quality = FF_QP2LAMBDA * 2;
    full->quality = encoder->global_quality;
    full->pts = 0;
    Packet packet = newPacket();
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0 ||
        avcodec_send_frame(encoder.get(), full.get()) < 0 ||
        avcodec_send_frame(encoder.get(), nullptr) < 0 ||
        avcodec_receive_packet(encoder.get(), packet.get()) < 0) {
        throw failed("the frame cannot be encoded");
    }
    // "x" makes the open fail if the file already exists, so an existing poster is never
    // overwritten.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
        throw failed("the file cannot be made");
    }
    const bool written = std::fwrite(packet->data, 1, static_cast<std::size_t>(packet->size),
                                     file) == static_cast<std::size_t>(packet->size);
    // fclose is checked too, because buffered bytes may fail only when flushed; on failure the
    // partial file is removed.
    if (std::fclose(file) != 0 || !written) {
        std::remove(path.c_str());
        throw failed("the disk refused it");
    }
}

} // namespace vistrel
