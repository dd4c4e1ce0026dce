#pragma once

#include "common/output_sink.h"
#include "plan/gallery_plan.h"

#include <string>

namespace vistrel {

// The project file of a gallery, `name` in the sink: one record a picture, album after album,
// each album's pictures in the order its pages place them.
void renderProjectFile(const GalleryPlan& plan, OutputSink& sink, const std::string& name);

} // namespace vistrel
