/*
 * Builds the bitstream filter named by kFilter for a video stream and sets it to drop SEI units
 * from the stream's packets.
 */
#include "sei_remover.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <new>

namespace vistrel {

SeiRemover::SeiRemover(const AVStream* stream) {
    AVBSFContext* filter = nullptr;
    if (av_bsf_alloc(av_bsf_get_by_name(kFilter), &filter) < 0) {
        throw std::bad_alloc();
    }
    m_filter.reset(filter);
    // The filter takes the stream's parameters and time base before it is initialised, which
    // happens only once its options are set.
    if (avcodec_parameters_copy(filter->par_in, stream->codecpar) < 0) {
        throw std::bad_alloc();
    }
    filter->time_base_in = stream->time_base;
    // NAL unit type 6: SEI.
    int status = av_opt_set(filter->priv_data, "remove_types", "6", 0);
    if (status >= 0) {
        status = av_bsf_init(filter);
    }
    if (status < 0) {
        throw ClipUnreadable{"its video stream cannot be read: " + avErrorText(status)};
    }
}

} // namespace vistrel
