#pragma once

#include "av_handles.h"

namespace vistrel {

// Takes the SEI messages out of an H.264 stream: cameras write their serial numbers there as
// user data, and encoders their settings. A browser needs none of them to play it.
class SeiRemover {
public:
    // Throws ClipUnreadable when the stream cannot be read as H.264.
    explicit SeiRemover(const AVStream* stream);

    // Whether FFmpeg has the filter.
    static bool available() { return av_bsf_get_by_name(kFilter) != nullptr; }

    const AVCodecParameters* parameters() const { return m_filter->par_out; }
    AVRational timeBase() const { return m_filter->time_base_out; }

    // Filters the packet (null: the end), taking its data, and hands on what comes out. A
    // packet the filter cannot read is passed over, as a decoder would.
    template <typename Write> void filter(AVPacket* packet, Write write) {
        if (av_bsf_send_packet(m_filter.get(), packet) < 0) {
            return;
        }
        while (av_bsf_receive_packet(m_filter.get(), m_out.get()) >= 0) {
            write(m_out.get());
            av_packet_unref(m_out.get());
        }
    }

private:
    static constexpr char kFilter[] = "filter_units";
    PacketFilter m_filter;
    Packet m_out = newPacket();
};

} // namespace vistrel
