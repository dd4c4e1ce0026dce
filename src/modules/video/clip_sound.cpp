/*
 * Turns the clip's sound stream into AAC packets. The constructor opens a decoder for the stream
 * and an encoder that keeps the source's sample rate. It also sets up a resampler from the
 * source's layout and format to the encoder's, and a FIFO that collects the converted samples.
 * add() is called for each packet and decodes it, converts the frames into the FIFO and encodes
 * every whole encoder frame. finish() is called once after the last add() and flushes the decoder,
 * the resampler, the FIFO's partial frame and the encoder, in that order.
 */
#include "clip_sound.h"

#include "clip_source.h"
#include "common/run_error.h"

namespace vistrel {

SoundEncoder::SoundEncoder(const AVStream* stream, bool globalHeader)
    : m_decoder(openDecoder(stream)) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    m_encoder.reset(codec == nullptr ? nullptr : avcodec_alloc_context3(codec));
    if (!m_encoder) {
        throw RunError("No AAC encoder is installed", "", "no AAC encoder");
    }
    // A layout of unspecified order or with no channels is replaced by the default layout for its
    // count: six such channels get the default six-channel layout, zero channels get mono.
    AVChannelLayout input{};
    if (m_decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
        m_decoder->ch_layout.nb_channels <= 0) {
        av_channel_layout_default(&input, std::max(1, m_decoder->ch_layout.nb_channels));
    } else {
        av_channel_layout_copy(&input, &m_decoder->ch_layout);
    }
    // The rate is the same on both sides of the resampler, so it only changes the layout and the
    // sample format.
    const int rate = m_decoder->sample_rate > 0 ? m_decoder->sample_rate : 48000;
    av_channel_layout_default(&m_encoder->ch_layout, input.nb_channels >= 2 ? 2 : 1);
    m_encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_encoder->sample_rate = rate;
    // 128000 bits a second for stereo, 64000 for mono.
    m_encoder->bit_rate = 64000 * m_encoder->ch_layout.nb_channels;
    m_encoder->time_base = {1, rate};
    if (globalHeader) {
        m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (const int status = avcodec_open2(m_encoder.get(), codec, nullptr); status < 0) {
        // The input layout is released on this path too, since it is otherwise released only after
        // the resampler's options are set.
        av_channel_layout_uninit(&input);
        throw ClipUnreadable{"its sound cannot be encoded: " + avErrorText(status)};
    }
    SwrContext* resampler = nullptr;
    const int status = swr_alloc_set_opts2(&resampler, &m_encoder->ch_layout, m_encoder->sample_fmt,
                                           rate, &input, m_decoder->sample_fmt, rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    m_resampler.reset(resampler);
    if (status < 0 || swr_init(resampler) < 0) {
        throw ClipUnreadable{"its sound cannot be converted"};
    }
    // The FIFO starts with room for one encoder frame (1024 samples when the encoder names no
    // size); av_audio_fifo_write grows it as needed.
    m_fifo.reset(av_audio_fifo_alloc(m_encoder->sample_fmt, m_encoder->ch_layout.nb_channels,
                                     m_encoder->frame_size > 0 ? m_encoder->frame_size : 1024));
    if (!m_fifo) {
        throw std::bad_alloc();
    }
}

// With a null frame, swr_convert_frame gives back the samples the resampler still holds; finish()
// relies on this.
void SoundEncoder::convert(const AVFrame* decoded) {
    Frame converted = newFrame();
    av_channel_layout_copy(&converted->ch_layout, &m_encoder->ch_layout);
    converted->format = m_encoder->sample_fmt;
    converted->sample_rate = m_encoder->sample_rate;
    // A frame whose format changed midway is passed over rather than ending the clip.
    if (swr_convert_frame(m_resampler.get(), converted.get(), decoded) < 0 ||
        converted->nb_samples <= 0) {
        return;
    }
    // A short write means the FIFO could not grow.
    if (av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(converted->data),
                            converted->nb_samples) < converted->nb_samples) {
        throw std::bad_alloc();
    }
}

// Takes every packet the encoder has ready, stopping when it wants more input or has ended, and
// moves each packet's times from 1/rate to the output stream's time base.
void SoundEncoder::drain(const AVStream* output, const PacketWriter& write) {
    Packet packet = newPacket();
    while (avcodec_receive_packet(m_encoder.get(), packet.get()) >= 0) {
        av_packet_rescale_ts(packet.get(), m_encoder->time_base, output->time_base);
        write(packet.get());
        av_packet_unref(packet.get());
    }
}

// Without all, only whole frames leave the FIFO: with frameSize 1024 and 2500 samples queued, two
// frames are sent and 452 samples stay. With all, a third frame of 452 samples follows.
void SoundEncoder::encodeFrames(bool all, const AVStream* output, const PacketWriter& write) {
    const int frameSize = m_encoder->frame_size > 0 ? m_encoder->frame_size : 1024;
    while (av_audio_fifo_size(m_fifo.get()) >= frameSize ||
           (all && av_audio_fifo_size(m_fifo.get()) > 0)) {
        Frame frame = newFrame();
        frame->nb_samples = std::min(frameSize, av_audio_fifo_size(m_fifo.get()));
        av_channel_layout_copy(&frame->ch_layout, &m_encoder->ch_layout);
        frame->format = m_encoder->sample_fmt;
        frame->sample_rate = m_encoder->sample_rate;
        if (av_frame_get_buffer(frame.get(), 0) < 0) {
            throw std::bad_alloc();
        }
        av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(frame->data), frame->nb_samples);
        // The pts counts samples from the start, which matches the encoder's time base of 1/rate.
        frame->pts = m_samples;
        m_samples += frame->nb_samples;
        if (avcodec_send_frame(m_encoder.get(), frame.get()) < 0) {
            throw ClipUnreadable{"its sound cannot be encoded"};
        }
        drain(output, write);
    }
}

void SoundEncoder::add(const AVPacket* packet, const AVStream* output, const PacketWriter& write) {
    // A packet the decoder refuses is skipped. A null packet, as finish() sends, puts the decoder
    // into draining.
    if (avcodec_send_packet(m_decoder.get(), packet) < 0) {
        return;
    }
    Frame frame = newFrame();
    while (avcodec_receive_frame(m_decoder.get(), frame.get()) >= 0) {
        convert(frame.get());
        av_frame_unref(frame.get());
    }
    encodeFrames(false, output, write);
}

// Once the null frame is sent the encoder takes no more frames, so nothing may be added after
// this.
void SoundEncoder::finish(const AVStream* output, const PacketWriter& write) {
    add(nullptr, output, write);
    convert(nullptr);
    encodeFrames(true, output, write);
    avcodec_send_frame(m_encoder.get(), nullptr);
    drain(output, write);
}

} // namespace vistrel
