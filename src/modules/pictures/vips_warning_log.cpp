#include "vips_warning_log.h"

#include <algorithm>
#include <string_view>

namespace vistrel {

namespace {

using vips::VImage;

GPrivate g_currentLog = G_PRIVATE_INIT(nullptr);

// A long run of warnings for one picture says nothing more than its first few lines.
constexpr std::size_t kMaxLines = 20;

// The log of the picture each thread is making. Kept under a thread key rather than in a
// thread_local: the leak checker of the sanitizer builds crashes scanning the static TLS of
// a module loaded at run time.
VipsWarningLog* currentLog() {
    return static_cast<VipsWarningLog*>(g_private_get(&g_currentLog));
}

// Some loaders pass on libvips' whole error buffer as one warning: one entry a line.
void onVipsWarning(const gchar* /*domain*/, GLogLevelFlags /*level*/, const gchar* message,
                   gpointer /*data*/) {
    VipsWarningLog* const log = currentLog();
    if (log == nullptr || message == nullptr) {
        return;
    }
    std::string_view rest = message;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            log->add(std::string(line));
        }
    }
}

// What the pass-through stage keeps alive for as long as its image lives.
struct Stage {
    VImage input;
    std::shared_ptr<VipsWarningLog> log;
};

int generateReporting(VipsRegion* out, void* sequence, void* /*input*/, void* stage,
                      gboolean* /*stop*/) {
    auto* region = static_cast<VipsRegion*>(sequence);
    const VipsWarningScope scope(static_cast<Stage*>(stage)->log.get());
    if (vips_region_prepare(region, &out->valid) != 0) {
        return -1;
    }
    return vips_region_region(out, region, &out->valid, out->valid.left, out->valid.top);
}

} // namespace

void VipsWarningLog::add(const std::string& line) {
    std::lock_guard lock(m_mutex);
    if (m_lines.size() < kMaxLines &&
        std::find(m_lines.begin(), m_lines.end(), line) == m_lines.end()) {
        m_lines.push_back(line);
    }
}

std::vector<std::string> VipsWarningLog::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

void routeVipsWarnings() {
    static std::once_flag routed;
    std::call_once(routed, [] {
        // The fatal and recursion flags too, so that no warning slips past to the default
        // handler, which prints.
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE |
                                                        G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
        g_log_set_handler("VIPS", levels, onVipsWarning, nullptr);
    });
}

VipsWarningScope::VipsWarningScope(VipsWarningLog* log) : m_previous(currentLog()) {
    g_private_set(&g_currentLog, log);
}

VipsWarningScope::~VipsWarningScope() {
    g_private_set(&g_currentLog, m_previous);
}

VImage reportingTo(const VImage& image, const std::shared_ptr<VipsWarningLog>& log) {
    VipsImage* input = image.get_image();
    if (vips_image_pio_input(input) != 0) {
        throw vips::VError();
    }
    VImage output(vips_image_new());
    VipsImage* out = output.get_image();
    g_object_set_data_full(G_OBJECT(out), "vistrel-warning-stage", new Stage{image, log},
                           [](gpointer stage) { delete static_cast<Stage*>(stage); });
    auto* stage = static_cast<Stage*>(g_object_get_data(G_OBJECT(out), "vistrel-warning-stage"));
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_ANY, input, nullptr) != 0 ||
        vips_image_generate(out, vips_start_one, generateReporting, vips_stop_one, input, stage) !=
            0) {
        throw vips::VError();
    }
    return output;
}

} // namespace vistrel
