#pragma once

#include "av_handles.h"

#include <cstdint>
#include <functional>

namespace vistrel {

// The clip's sound made AAC: decoded, resampled to the encoder's format and cut into the
// encoder's frames. Stereo when the clip has two channels or more, else mono.
class SoundEncoder {
public:
    using PacketWriter = std::function<void(AVPacket*)>;

    // Throws ClipUnreadable when the sound cannot be decoded or converted.
    SoundEncoder(const AVStream* stream, bool globalHeader);

    AVCodecContext* encoder() { return m_encoder.get(); }

    // Decodes a packet of the sound stream; the encoded packets, timed in output's time
    // base, go to write.
    void add(const AVPacket* packet, const AVStream* output, const PacketWriter& write);
    // Encodes what is left.
    void finish(const AVStream* output, const PacketWriter& write);

private:
    void convert(const AVFrame* decoded);
    void encodeFrames(bool all, const AVStream* output, const PacketWriter& write);
    void drain(const AVStream* output, const PacketWriter& write);

    CodecContext m_decoder;
    CodecContext m_encoder;
    Resampler m_resampler;
    AudioFifo m_fifo;
    std::int64_t m_samples = 0;
};

} // namespace vistrel
